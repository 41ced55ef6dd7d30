/*
 * Checks the conversion of loosely typed values to whole numbers: out-of-range input stops at the
 * nearest end, fractions lose their decimals, and values without a number become 0. Each row goes
 * through both the 64-bit and the int conversion.
 */
#include "kit/OutsideNumbers.h"

#include <gtest/gtest.h>

TEST (OutsideNumbers, EveryKindOfValueBecomesAWholeNumberThatStopsAtTheEndsOfItsRange)
{
    constexpr auto largest = std::numeric_limits<juce::int64>::max();
    constexpr auto smallest = std::numeric_limits<juce::int64>::min();

    // 2^63 is one more than the largest int64 and must stop there, while -2^63 is exactly the
    // smallest.
    const struct
    {
        const char* name;
        juce::var value;
        juce::int64 asInt64;
        int asInt;
    } cases[] = {
        { "huge double", 1e300, largest, std::numeric_limits<int>::max() },
        { "huge negative double", -1e300, smallest, std::numeric_limits<int>::min() },
        { "2^63", 9223372036854775808.0, largest, std::numeric_limits<int>::max() },
        { "-2^63", -9223372036854775808.0, smallest, std::numeric_limits<int>::min() },
        { "not a number", std::nan (""), 0, 0 },
        { "fraction cut toward zero", -1.9, -1, -1 },
        { "int64 beyond int", (juce::int64) 4294967297, 4294967297, std::numeric_limits<int>::max() },
        { "text with blanks, sign and tail", " \t-12 bars", -12, -12 },
        { "text with a plus", "+7", 7, 7 },
        { "twenty digits", "99999999999999999999", largest, std::numeric_limits<int>::max() },
        { "twenty negative digits", "-99999999999999999999", smallest, std::numeric_limits<int>::min() },
        { "the smallest int64 as text", "-9223372036854775808", smallest, std::numeric_limits<int>::min() },
        { "text without digits", "soon", 0, 0 },
        { "switch", true, 1, 1 },
        { "null", juce::var(), 0, 0 },
        { "array", juce::Array<juce::var> { 5 }, 0, 0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (varnik::outside::toInt64 (c.value), c.asInt64) << c.name;
        // The int result must be limited, not truncated: 4294967297 is 2^32 + 1, whose low 32 bits
        // alone would give 1.
        EXPECT_EQ (varnik::outside::toInt (c.value), c.asInt) << c.name;
    }

    // With a range given, the result stops at its ends instead of those of int.
    EXPECT_EQ (varnik::outside::toInt (1e300, -4, 4), 4);
    EXPECT_EQ (varnik::outside::toInt ("-2147483648", -5, 5), -5);
    // The text ends in a lead byte without its continuation bytes; the digits before it must still
    // count.
    EXPECT_EQ (varnik::outside::leadingInteger (juce::String (juce::CharPointer_UTF8 ("12\xe2"))), 12);
}
