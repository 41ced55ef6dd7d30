/*
 * Pins how varnik::outside turns loosely typed values and text into numbers: whole numbers stop at
 * the ends of their range, and text is read as far as it makes a number. The decimal table runs
 * both in the default environment and in the InATurkishHost fixture, so its results may not depend
 * on the host's locale.
 */
#include "io/OutsideNumbers.h"
#include "HostLocale.h"

#include <gtest/gtest.h>

TEST (OutsideNumbers, EveryKindOfValueBecomesAWholeNumberThatStopsAtTheEndsOfItsRange)
{
    constexpr auto largest = std::numeric_limits<juce::int64>::max();
    constexpr auto smallest = std::numeric_limits<juce::int64>::min();

    // 2^63 is one more than the largest int64, so it must stop there, while -2^63 is exactly the
    // smallest and fits. 4294967297 is 2^32 + 1: merely cutting it to 32 bits would give 1 instead
    // of the largest int.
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
        EXPECT_EQ (varnik::outside::toInt (c.value), c.asInt) << c.name;
    }

    // With bounds given, the result stops at those instead of the ends of int, for a double and
    // for text alike.
    EXPECT_EQ (varnik::outside::toInt (1e300, -4, 4), 4);
    EXPECT_EQ (varnik::outside::toInt ("-2147483648", -5, 5), -5);
    // The text ends in the first byte of an unfinished UTF-8 sequence, which must end the number
    // like any other non-digit.
    EXPECT_EQ (varnik::outside::leadingInteger (juce::String (juce::CharPointer_UTF8 ("12\xe2"))), 12);
}

namespace
{
    using OutsideNumbersInATurkishHost = InATurkishHost<>;

    void expectLeadingDecimalsRead()
    {
        constexpr auto infinity = std::numeric_limits<double>::infinity();

        // An exponent counts only if it has digits, so "1e" is 1. Ten-digit exponents do not fit
        // an int; they must still end at infinity or zero, and a zero mantissa stays zero whatever
        // the exponent.
        const struct
        {
            const char* text;
            double expected;
        } cases[] = {
            { " 0.5 bars", 0.5 },
            { "-2.5e3x", -2500.0 },
            { "+.25", 0.25 },
            { "7.", 7.0 },
            { "1e", 1.0 },
            { "1e+2", 100.0 },
            { "000123.4500e-2", 1.2345 },
            { "1e9999999999", infinity },
            { "-1e9999999999", -infinity },
            { "1e-9999999999", 0.0 },
            { "0e9999999999", 0.0 },
            { "1e308", 1e308 },
            { "1e309", infinity },
            { "4.9e-324", 4.9e-324 },
            { "INF", infinity },
            { "-inf", -infinity },
            { "+Inf", infinity },
            { "-INFINITY", -infinity },
            { "", 0.0 },
            { ".", 0.0 },
            { "-", 0.0 },
            { "abc", 0.0 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (varnik::outside::leadingDecimal (c.text), c.expected) << c.text;

        // NaN is unequal even to itself, so it cannot be a row of the table.
        EXPECT_TRUE (std::isnan (varnik::outside::leadingDecimal ("NaN")));
        EXPECT_EQ (varnik::outside::leadingDecimal (juce::String::fromUTF8 ("\u0130NF")), 0.0) << "a dotted capital I is no I";
        // These two are out of a double's range by the length of their digits alone, with no
        // exponent: 1e400 and 1e-401.
        EXPECT_EQ (varnik::outside::leadingDecimal ("1" + juce::String::repeatedString ("0", 400)), infinity);
        EXPECT_EQ (varnik::outside::leadingDecimal ("0." + juce::String::repeatedString ("0", 400) + "1"), 0.0);
    }
}

TEST (OutsideNumbers, LeadingDecimalsReadAnyExponentWithoutOverflow)
{
    expectLeadingDecimalsRead();
}

TEST_F (OutsideNumbersInATurkishHost, LeadingDecimalsReadAnyExponentWithoutOverflow)
{
    expectLeadingDecimalsRead();
}
