/*
 * Pins how progression text is split into chord tokens and written back. The first table checks
 * the fields that a single token yields, and the list tests then send text through parsing and
 * serializing together, including text that must not change on a second pass. One test edits the
 * fields between the two steps to show which of them the written form follows. The last table
 * covers the spelling of chord qualities on its own. Nothing is shared between the tests, so they
 * can run in any order.
 */
#include "engine/ProgressionTokens.h"

#include <gtest/gtest.h>

TEST (ProgressionTokens, ReadingOneToken)
{
    // Fields that are not written get defaults, root C and duration 1, so a row must be read with
    // its flags. "H7:2" reports root C although no C was written, and only structured == false
    // tells it from a real C chord.
    const struct
    {
        const char* input;
        const char* text;
        const char* root;
        const char* quality;
        const char* bass;
        const char* duration;
        const char* marker;
        // A rest also reports root C. Its marker stays in the marker field but is left out of the
        // text, so "R{CM}" gives text "R" and marker "{CM}".
        bool isRest;
        // False when no root letter can be read, as in "H7:2" or "/E", or when a blank sits inside
        // the token. The text of such a token stays as written.
        bool structured;
        // The colon alone sets this: "C:" and "C" both have duration 1, but only the first is
        // explicit and gets ":1" in its text.
        bool explicitDuration;
    } cases[] = {
        { "Cmaj7", "Cmaj7", "C", "maj7", "", "1", "", false, true, false },
        { "CM7:2", "Cmaj7:2", "C", "maj7", "", "2", "", false, true, true },
        { "Cmaj:1", "C:1", "C", "", "", "1", "", false, true, true },
        { "Cmin7/Bb:0.5", "Cm7/Bb:0.5", "C", "m7", "Bb", "0.5", "", false, true, true },
        { "c#m7", "c#m7", "c#", "m7", "", "1", "", false, true, false },
        { "DB", "DB", "D", "B", "", "1", "", false, true, false },          // only '#' and 'b' are accidentals
        { "C6/9", "C6/9", "C", "6/9", "", "1", "", false, true, false },
        { "C/E", "C/E", "C", "", "E", "1", "", false, true, false },
        { "C/e", "C/e", "C", "", "e", "1", "", false, true, false },
        { "C/EB", "C/EB", "C", "/EB", "", "1", "", false, true, false },
        { "C{V/V}/E", "C/E{V/V}", "C", "", "E", "1", "{V/V}", false, true, false },
        { "G7{TT}:2", "G7{TT}:2", "G", "7", "", "2", "{TT}", false, true, true },
        { "r", "R", "C", "", "", "1", "", true, true, false },
        { "R:2", "R:2", "C", "", "", "2", "", true, true, true },
        { "R{CM}", "R", "C", "", "", "1", "{CM}", true, true, false },
        { "C:", "C:1", "C", "", "", "1", "", false, true, true },
        { "C:2:3", "C:2:3", "C", "", "", "2:3", "", false, true, true },
        { "H7:2", "H7:2", "C", "", "", "2", "", false, false, true },
        { "/E", "/E", "C", "", "E", "1", "", false, false, false },
        { ":2", ":2", "C", "", "", "2", "", false, false, true },
        { "Cxyz", "Cxyz", "C", "xyz", "", "1", "", false, true, false },  // qualities are not looked up
        { "  Am  ", "Am", "A", "m", "", "1", "", false, true, false },
        // Every Unicode blank trims as a space does, and keeps a token whole where it sits inside.
        { "\u3000Am\u00a0", "Am", "A", "m", "", "1", "", false, true, false },
        { "C:\u20032\u202f", "C:2", "C", "", "", "2", "", false, true, true },
        { "C\u00a0maj7", "C\u00a0maj7", "C", "", "", "1", "", false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input);
        // fromUTF8 is needed because some rows hold blanks outside ASCII, which the plain
        // juce::String constructor does not accept.
        const auto token = parseProgressionToken (juce::String::fromUTF8 (c.input));
        EXPECT_EQ (token.text, juce::String::fromUTF8 (c.text));
        EXPECT_EQ (token.root, c.root);
        EXPECT_EQ (token.quality, c.quality);
        EXPECT_EQ (token.bass, c.bass);
        EXPECT_EQ (token.duration, c.duration);
        EXPECT_EQ (token.marker, c.marker);
        EXPECT_EQ (token.isRest, c.isRest);
        EXPECT_EQ (token.structured, c.structured);
        EXPECT_EQ (token.explicitDuration, c.explicitDuration);
    }
}

TEST (ProgressionTokens, ChordSymbolOfAnUnstructuredTokenIsItsTextBeforeTheColon)
{
    // The root field holds only the default C here, so the symbol cannot be rebuilt from the
    // fields.
    EXPECT_EQ (chordSymbolForToken (parseProgressionToken ("H7:2")), "H7");
}

TEST (ProgressionTokens, ListRoundTripInNormalForm)
{
    // Leading, trailing and repeated spaces must not produce empty tokens, hence exactly three.
    const auto tokens = parseProgressionTokens ("   C   G:2  Am   ");
    ASSERT_EQ (tokens.size(), 3u);
    EXPECT_EQ (serializeProgressionTokens (tokens), "C G:2 Am");

    // The rest drops its marker while G7 keeps {TT}, and H7:1 passes through because it has no
    // readable root.
    EXPECT_EQ (serializeProgressionTokens (parseProgressionTokens ("CM7:2 H7:1 Cmin7/Bb r{V/V} G7{TT}")),
               "Cmaj7:2 H7:1 Cm7/Bb R G7{TT}");

    // Blank text means an empty list, not a list with one empty token, and an empty list is
    // written as empty text.
    EXPECT_TRUE (parseProgressionTokens ("").empty());
    EXPECT_TRUE (parseProgressionTokens ("    ").empty());
    EXPECT_EQ (serializeProgressionTokens ({}), "");
}

TEST (ProgressionTokens, TheNormalFormIsReachedInOneStep)
{
    const auto normalForm = [] (const juce::String& text) { return serializeProgressionTokens (parseProgressionTokens (text)); };

    // Markers can nest. Taking the inner {V/V} out of "{V/{V/V}V}" leaves the characters of
    // another {V/V}, so the rows expect a single pass to settle even three levels.
    const struct
    {
        const char* text;
        const char* normal;
    } cases[] = {
        { "G7{V/{V/V}V}", "G7{V/V}" },
        { "G7{V/{V/{V/V}V}V}:2", "G7{V/V}:2" },
        { "C{TT}{V/{V/V}V}", "C{TT}{V/{V/V}V}" }, // a second marker keeps the token as written
        { "G9{V/{TT}V}:0", "G9{V/{TT}V}:0" },
        { "Cm7/G{CM}:0.5 r:T96 H7/{V/V}", "Cm7/G{CM}:0.5 R:T96 H7/{V/V}" },
        { "Cm a\n\n#\nm a\n#1", "Cm a\n\n#\nm a\n#1" }, // a line break inside a token keeps it as written
        { "a\t#m7:2", "a\t#m7:2" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (normalForm (c.text), c.normal) << c.text;
        // The check above pins the text itself; this one pins that reading written text back does
        // not alter it again.
        EXPECT_EQ (normalForm (normalForm (c.text)), normalForm (c.text)) << c.text;
    }
}

TEST (ProgressionTokens, EditedFieldsAreWrittenInNormalForm)
{
    auto token = parseProgressionToken ("C:2");
    // Only the fields change and token.text still says "C:2", so the result shows that writing
    // goes by the fields. The parts come out as root, quality, bass, marker and duration, with
    // min7 respelled as m7.
    token.quality = "min7";
    token.bass = "G";
    token.marker = "{CM}";
    EXPECT_EQ (serializeProgressionTokens ({ token }), "Cm7/G{CM}:2");
}

TEST (ProgressionTokens, CanonicalQualities)
{
    // A major triad is spelled as an empty quality, so "major", "maj" and "M" all map to it. Case
    // counts: "M7" becomes maj7 while "m7" is already canonical, and "Maj7" is no alias and comes
    // back unchanged.
    const struct
    {
        const char* written;
        const char* canonical;
    } cases[] = {
        { "major", "" }, { "Major", "" }, { " maj ", "" }, { "M", "" }, { "min", "m" }, { "m5", "5" },
        { "+", "aug" }, { "sus", "sus4" }, { "(add9)", "add9" }, { "madd9", "m(add9)" }, { "maj6", "6" },
        { "M7", "maj7" }, { "min13", "m13" }, { "mMaj7", "m(maj7)" }, { "mM13", "m(maj13)" },
        { "13sus", "13sus4" }, { "7aug", "7#5" }, { "7(#11)", "7#11" }, { "M9#11", "maj9(#11)" },
        { "M7#5", "maj7#5" }, { "Maj7", "Maj7" }, { "", "" }, { "m7", "m7" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (canonicalChordQuality (c.written), c.canonical) << c.written;
}
