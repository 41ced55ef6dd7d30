#include "kit/widgets/LineStart.h"

#include <gtest/gtest.h>

TEST (LineStart, KeepsAShortTextWholeAndCutsALongOneBeforeALetterWithItsMarks)
{
    const auto utf8 = [] (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); };
    const auto marks = juce::String::repeatedString (juce::String::charToString (0x301), 10);

    const struct
    {
        const char* what;
        juce::String text, shown;
    } cases[] {
        { "empty", "", "" },
        { "shorter", "Hymn", "Hymn" },
        { "just as long", "Hymns", "Hymns" },
        { "one character longer", "Hymnal", "Hymna..." },
        { "letters of many bytes, counted as characters", utf8 ("\xe6\x9b\xb2\xe6\x9b\xb2\xe6\x9b\xb2\xe6\x9b\xb2\xe6\x9b\xb2\xe6\x9b\xb2"), utf8 ("\xe6\x9b\xb2\xe6\x9b\xb2\xe6\x9b\xb2\xe6\x9b\xb2\xe6\x9b\xb2...") },
        { "a mark at the cut", utf8 ("Caffe\xcc\x81"), "Caff..." },
        { "a letter with more marks than fit", "e" + marks, "e" + marks.substring (0, 4) + "..." },
        { "eight million letters", juce::String::repeatedString ("W", 8'000'000), "WWWWW..." },
    };

    for (const auto& c : cases)
        EXPECT_EQ (varnik::lineStart (c.text, 5), c.shown) << c.what;
}
