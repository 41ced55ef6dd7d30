#include "io/AsciiCase.h"
#include "HostLocale.h"

#include <gtest/gtest.h>

namespace
{
    using AsciiCaseInATurkishHost = InATurkishHost<>;

    juce::String utf8 (const char* text)
    {
        // The test texts go beyond ASCII, which juce::String's plain const char* constructor is
        // not meant for.
        return juce::String::fromUTF8 (text);
    }

    void expectAsciiLettersOnlyFolded()
    {
        const struct
        {
            const char* text;
            const char* part;
            bool equal, starts, ends;
            // Where the first match starts, counted in characters, or -1 for none: "INVERSION" is
            // found at 6, behind the six characters of "First ". An empty part is found at 0 in
            // any text, even an empty one.
            int index;
        } cases[] = {
            { "PIANIST", "pianist", true, true, true, 0 },
            { "First Inversion", "FIRST", false, true, false, 0 },
            { "First Inversion", "INVERSION", false, false, true, 6 },
            { "xxaB", "Ab", false, false, true, 2 },
            { "90 TO 110", " to ", false, false, false, 2 },
            { "Dorian", "DOR\u0130AN", false, false, false, -1 }, // a dotted capital I is no I
            { "D\u0131", "DI", false, false, false, -1 }, // nor is a dotless i
            { "\u00c9t\u00e9", "\u00e9T\u00c9", false, false, false, -1 }, // only ASCII letters fold
            { "ab", "abc", false, false, false, -1 },
            { "abc", "", false, true, true, 0 },
            { "", "", true, true, true, 0 },
            { "", "a", false, false, false, -1 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (utf8 (c.text) + " / " + utf8 (c.part));
            const auto text = utf8 (c.text), part = utf8 (c.part);
            EXPECT_EQ (varnik::ascii::equalsIgnoreCase (text, part), c.equal);
            // Equality has to hold in both directions, so the arguments are swapped as well; the
            // other searches depend on which text is the part.
            EXPECT_EQ (varnik::ascii::equalsIgnoreCase (part, text), c.equal);
            EXPECT_EQ (varnik::ascii::startsWithIgnoreCase (text, part), c.starts);
            EXPECT_EQ (varnik::ascii::endsWithIgnoreCase (text, part), c.ends);
            EXPECT_EQ (varnik::ascii::indexOfIgnoreCase (text, part), c.index);
            EXPECT_EQ (varnik::ascii::containsIgnoreCase (text, part), c.index >= 0);
        }

        EXPECT_EQ (varnik::ascii::toLowerCase (utf8 ("PIANIST \u0130 \u00c9t\u00e9 #5")), utf8 ("pianist \u0130 \u00c9t\u00e9 #5"));
        EXPECT_EQ (varnik::ascii::toUpperCase (utf8 ("first \u0131 \u00e9 iv")), utf8 ("FIRST \u0131 \u00e9 IV"));

        const juce::StringArray names { "None", "First Inversion", "Smooth" };
        // The list search compares whole entries and returns the entry's position. The doubled
        // space further down gives -1, so blanks are not collapsed before comparing.
        EXPECT_EQ (varnik::ascii::indexOfIgnoreCase (names, "FIRST INVERSION"), 1);
        EXPECT_EQ (varnik::ascii::indexOfIgnoreCase (names, "smooth"), 2);
        EXPECT_EQ (varnik::ascii::indexOfIgnoreCase (names, "First  Inversion"), -1);
        EXPECT_EQ (varnik::ascii::indexOfIgnoreCase (names, utf8 ("F\u0130RST INVERS\u0130ON")), -1);

        for (const auto c : { U'a', U'Z', U'0', U'9' })
            EXPECT_TRUE (varnik::ascii::isLetterOrDigit ((juce::juce_wchar) c)) << (int) c;

        // The last four are Unicode letters or digits, such as U+0660, the Arabic-Indic zero, so a
        // classification based on Unicode or the locale could accept them.
        for (const auto c : { U'_', U'-', U' ', U'\u00e9', U'\u0131', U'\u0660', U'\u00aa' })
            EXPECT_FALSE (varnik::ascii::isLetterOrDigit ((juce::juce_wchar) c)) << (int) c;
    }
}

TEST (AsciiCase, OnlyAsciiLettersAreFolded)
{
    expectAsciiLettersOnlyFolded();
}

TEST_F (AsciiCaseInATurkishHost, OnlyAsciiLettersAreFolded)
{
    expectAsciiLettersOnlyFolded();
}
