/*
 * Checks that lineStart keeps a text of up to five characters as it is and otherwise cuts it and
 * adds an ellipsis, moving the cut back when it would split what a reader sees as one character.
 */
#include "io/ReadAsOne.h"
#include "kit/widgets/LineStart.h"

#include <gtest/gtest.h>

TEST (LineStart, KeepsAShortTextWholeAndCutsALongOneBeforeACharacterAsAReaderSeesIt)
{
    using namespace readAsOne;
    const auto marks = juce::String::repeatedString (juce::String::charToString (0x301), 10);

    // The ellipsis comes on top of the five. "Caffe" with a mark has six characters and a cut
    // after five would part the e from its mark, so "Caff..." is left. Only where going back would
    // leave nothing, as with an e and ten marks, is the character itself cut, after the e and four
    // marks.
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
        { "a family at the cut", "ab" + family, "ab..." },
        { "a health worker with a skin tone at the cut", "abc" + healthWorker, "abc..." },
        { "a flag at the cut", "abcd" + flag, "abcd..." },
        { "four regional indicators at the cut", "ab" + regionalIndicators (4), "ab" + regionalIndicators (2) + "..." },
        { "three regional indicators, cut after their pair", "abc" + regionalIndicators (3), "abc" + regionalIndicators (2) + "..." },
        { "a Hangul syllable of jamo at the cut", "abc" + hangulSyllable, "abc..." },
        { "a line end of CR LF at the cut", "Hymn\r\nal", "Hymn..." },
        { "a letter with more marks than fit", "e" + marks, "e" + marks.substring (0, 4) + "..." },
        { "eight million letters", juce::String::repeatedString ("W", 8'000'000), "WWWWW..." },
    };

    for (const auto& c : cases)
        EXPECT_EQ (varnik::lineStart (c.text, 5), c.shown) << c.what;
}
