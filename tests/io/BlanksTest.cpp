/*
 * Checks the blank test, the set of all blanks and the trimming in varnik::blanks against two
 * tables, one of characters that must count as blank and one of characters that must not. The same
 * expectations run in the process's own locale and under the InATurkishHost fixture, so the
 * answers may not depend on the locale.
 */
#include "io/Blanks.h"
#include "HostLocale.h"

#include <gtest/gtest.h>

namespace
{
    using BlanksInATurkishHost = InATurkishHost<>;

    // Unicode's White_Space characters, and characters that only look blank or join words.
    constexpr char32_t whiteSpace[] = { 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x20, 0x85, 0xa0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004,
                                        0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200a, 0x2028, 0x2029, 0x202f, 0x205f, 0x3000 };
    constexpr char32_t noBlanks[] = { 0x00, 0x1c, 0x7f, 0x200b, 0x200c, 0x200d, 0x2060, 0xfeff, 0x180e, 0x3164, 'x' };

    juce::String of (char32_t c)
    {
        return juce::String::charToString ((juce::juce_wchar) c);
    }

    void expectEveryUnicodeBlankOnly()
    {
        for (const auto c : whiteSpace)
        {
            SCOPED_TRACE (juce::String::toHexString ((int) c));
            EXPECT_TRUE (varnik::blanks::isBlank ((juce::juce_wchar) c));
            EXPECT_TRUE (varnik::blanks::all().containsChar ((juce::juce_wchar) c));
            // One blank in front and two behind have to go, while the one between the words stays.
            EXPECT_EQ (varnik::blanks::trim (of (c) + "F#" + of (c) + "Dorian" + of (c) + of (c)), "F#" + of (c) + "Dorian");
        }

        // The loop found each of the 25 distinct table entries in the set, so an equal length
        // proves that the set holds nothing else.
        EXPECT_EQ (varnik::blanks::all().length(), (int) std::size (whiteSpace));

        for (const auto c : noBlanks)
        {
            SCOPED_TRACE (juce::String::toHexString ((int) c));
            EXPECT_FALSE (varnik::blanks::isBlank ((juce::juce_wchar) c));

            // A null character ends a juce::String, so it cannot stand inside a text to be trimmed
            // and is tested by isBlank alone.
            if (c != 0)
            {
                // The outer characters are no blanks, so trimming stops at them and the ordinary
                // spaces behind them survive too.
                EXPECT_EQ (varnik::blanks::trim (of (c) + " a " + of (c)), of (c) + " a " + of (c));
            }
        }

        EXPECT_EQ (varnik::blanks::trim (""), "");
        EXPECT_EQ (varnik::blanks::trim (varnik::blanks::all()), "");
        EXPECT_EQ (varnik::blanks::trim ("a"), "a");
    }
}

TEST (Blanks, EveryUnicodeBlankIsTrimmedAndNothingElse)
{
    expectEveryUnicodeBlankOnly();
}

TEST_F (BlanksInATurkishHost, EveryUnicodeBlankIsTrimmedAndNothingElse)
{
    expectEveryUnicodeBlankOnly();
}
