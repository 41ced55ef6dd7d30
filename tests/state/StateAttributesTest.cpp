/*
 * Checks how attribute text becomes a number or a switch: reading never fails, and text without a
 * usable start gives 0 or false.
 */
#include "state/StateAttributes.h"

#include <gtest/gtest.h>

#include <limits>

using namespace CadrelleState;

// Leading blanks and one sign are accepted and reading stops at the first other character, so
// "1.9" gives 1 and "- 5" gives 0. Values too large for an int stop at its limits instead of
// wrapping.
TEST (StateAttributes, NumbersComeFromTheLeadingCharacters)
{
    const struct
    {
        const char* text;
        int expected;
    } cases[] = {
        { "7", 7 },
        { " 7x", 7 },
        { "\t-12", -12 },
        { "+3", 3 },
        { "1.9", 1 },
        { "abc", 0 },
        { "", 0 },
        { "- 5", 0 },
        { "x7", 0 },
        { "99999999999", std::numeric_limits<int>::max() },
        { "-99999999999", std::numeric_limits<int>::min() },
        { "-2147483648", std::numeric_limits<int>::min() },
    };

    for (const auto& c : cases)
        EXPECT_EQ (leadingNumber (c.text), c.expected) << '"' << c.text << '"';
}

// The leading number decides first, so "0.9" is off because it reads as 0. The words must match
// whole, apart from blanks and letter case: "truee" is off.
TEST (StateAttributes, SwitchesAreNonZeroNumbersOrTrueOrYes)
{
    const struct
    {
        const char* text;
        bool expected;
    } cases[] = {
        { "1", true },
        { "-2", true },
        { " 3x", true },
        { " TRUE ", true },
        { "Yes", true },
        { "0", false },
        { "0.9", false },
        { "no", false },
        { "false", false },
        { "truee", false },
        { "abc", false },
        { "", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (switchFromText (c.text), c.expected) << '"' << c.text << '"';
}
