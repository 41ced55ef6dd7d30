/*
 * Checks how ChordEngine::parseProgression turns a line of text into timed chords. Tokens are
 * separated by spaces; each may carry a function marker, a slash bass and, after a colon, a length
 * in bars or, with a T, in ticks. A token that can't be read still yields an invalid chord that
 * takes up its time, and its symbol is added to the engine's rejectedChords, which every call
 * starts afresh. The helpers parse with a new engine per call, so cases don't affect one another.
 */
#include "engine/ChordEngine.h"

#include <gtest/gtest.h>

namespace
{
    // Holds the chords and the rejections by value, so both outlive the engine that made them.
    struct Parsed
    {
        std::vector<ChordData> chords;
        juce::StringArray rejected;
    };

    // The defaults give a length of one bar, octave 3 and style None, under which the voiced notes
    // equal the plain chord tones.
    Parsed parse (const juce::String& text,
                  const juce::String& defaultDuration = "1",
                  InversionType style = InversionType::none,
                  int octave = 3)
    {
        ChordEngine engine;
        auto chords = engine.parseProgression (text, octave, style, defaultDuration, BassMotionMode::balanced);
        return { std::move (chords), engine.rejectedChords };
    }

    // Returns a reference into parsed, so a caller that keeps the chord must first hold the Parsed
    // in a variable. Reading a field within the same expression, as in only (parse
    // (...)).lengthTicks, is fine because the temporary lives until that expression ends.
    const ChordData& only (const Parsed& parsed)
    {
        EXPECT_EQ (parsed.chords.size(), 1u);
        return parsed.chords.front();
    }
}

TEST (ProgressionParser, EmptyTextGivesNothingAndClearsEarlierRejections)
{
    // One engine is shared on purpose here, since the point is what a later call does to the list
    // an earlier one filled.
    ChordEngine engine;
    engine.parseProgression ("H7", 3, InversionType::none, "1", BassMotionMode::balanced);
    // Without a rejection to clear, the checks below would pass without proving anything.
    ASSERT_EQ (engine.rejectedChords.size(), 1);

    for (const auto* text : { "", "    " })
    {
        EXPECT_TRUE (engine.parseProgression (text, 3, InversionType::none, "1", BassMotionMode::balanced).empty());
        EXPECT_TRUE (engine.rejectedChords.isEmpty());
    }
}

TEST (ProgressionParser, LengthsInBarsAndTicks)
{
    // A bar is 512 ticks, so 0.25e1 is 2.5 bars, or 1280 ticks. Unusable lengths fall back to one
    // bar, not to the default duration. Zero depends on the unit: T0 is kept as a zero length,
    // while 0 bars becomes 512 ticks. The default duration follows the same notation, so T128
    // means 128 ticks.
    const struct
    {
        const char* token;
        const char* defaultDuration;
        double expectedTicks;
    } cases[] = {
        { "C", "1", 512 },
        { "C:2", "1", 1024 },
        { "C:0.5", "1", 256 },
        { "C:T96", "1", 96 },
        { "C:t96", "1", 96 },
        { "C:T96.5", "1", 96.5 },
        { "C:T", "1", 0 },           // a bare tick mark is a zero-length chord
        { "C:T0", "1", 0 },
        { "C:T-96", "1", 512 },      // a negative tick count would run time backwards
        { "C:0", "1", 512 },
        { "C:-1", "1", 512 },
        { "C:x", "1", 512 },
        { "C:", "2", 512 },          // an explicit empty length ignores the default
        { "C", "T128", 128 },
        { "C", "0.25", 128 },
        { "C:1:2", "1", 512 },       // parts after the second are ignored
        { "C:inf", "1", 512 },       // lengths that are not finite count as one bar
        { "C:1e400", "1", 512 },
        { "C:1e9999999999", "1", 512 },
        { "C:T1e9999999999", "1", 512 },
        { "C:1e-9999999999", "1", 512 },
        { "C:0.25e1", "1", 1280 },
        { "C:Tinf", "1", 512 },
        { "C:nan", "1", 512 },
        { "C:2\t", "1", 1024 },     // the length text is trimmed
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.token) + " default " + c.defaultDuration);
        EXPECT_DOUBLE_EQ (only (parse (c.token, c.defaultDuration)).lengthTicks, c.expectedTicks);
    }
}

TEST (ProgressionParser, StartsAccumulateOverRestsRejectionsAndDoubleSpaces)
{
    // The starts add up as follows: C:2 fills 0 to 1024, G runs to 1536, the rejected H7:0.5 still
    // takes 256 ticks to 1792, and the rest runs to 2304. C:T0 takes no time, so Am starts at 2304
    // as well. The double space adds no token.
    const auto parsed = parse ("C:2  G H7:0.5 R C:T0 Am");
    // The loop below indexes expectedStarts by the number of chords, so a surplus chord must stop
    // the test here.
    ASSERT_EQ (parsed.chords.size(), 6u);

    const double expectedStarts[] = { 0, 1024, 1536, 1792, 2304, 2304 };

    for (size_t i = 0; i < parsed.chords.size(); ++i)
        EXPECT_DOUBLE_EQ (parsed.chords[i].startTick, expectedStarts[i]) << i;
}

TEST (ProgressionParser, MarkersSetTheFunctionTag)
{
    // Tag 1 stands for {V/V}, 2 for {TT}, 3 for {CM} and 0 for none. The tag is kept even if the
    // remaining symbol is invalid. In "G7{V/{V/V}V}" taking out the inner marker leaves "G7{V/V}",
    // which is then removed in turn.
    const struct
    {
        const char* token;
        const char* symbol;
        int tag;
        bool valid;
    } cases[] = {
        { "G7{V/V}", "G7", 1, true },
        { "{TT}G7", "G7", 2, true },
        { "G7{CM}:2", "G7", 3, true },
        { "G7{TT}{CM}", "G7{CM}", 2, false },   // only the first marker found is removed
        { "G7{V/V}{V/V}", "G7", 1, true },      // every occurrence of that marker goes
        { "G7{V/{V/V}V}", "G7", 1, true },      // also one that removing another closes up
        { "Xm{V/V}:2", "Xm", 1, false },
        { "{V/V}", "", 1, false },
        { "R{V/V}", "R", 0, false },            // a rest never carries a tag
        { "C:{TT}", "C", 0, true },             // markers are not looked for in the length
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.token);
        const auto parsed = parse (c.token);
        const auto& chord = only (parsed);
        EXPECT_EQ (chord.symbol, c.symbol);
        EXPECT_EQ (chord.functionTag, c.tag);
        EXPECT_EQ (chord.valid, c.valid);
    }
}

TEST (ProgressionParser, RootsAccidentalsQualitiesAndSlashBasses)
{
    // Root and slash bass keep the letter case they were typed in. The slash bass does not alter
    // the tones: C/E has the same notes as a plain C triad. CB keeps its spelling but sounds a
    // semitone below C, starting at 59.
    const struct
    {
        const char* token;
        const char* root;
        const char* slashBass;
        std::vector<int> tones; // as style None voices them at octave 3
    } cases[] = {
        { "am7", "a", "", { 57, 60, 64, 67 } },
        { "Bbmaj7", "Bb", "", { 58, 62, 65, 69 } },
        { "bbmaj7", "bb", "", { 58, 62, 65, 69 } },
        { "CB", "CB", "", { 59, 63, 66 } },                       // 'B' after the letter is a flat
        { "C#11", "C#", "", { 49, 53, 56, 59, 63, 66 } },         // the accidental is taken greedily
        { "C(#11)", "C", "", { 60, 64, 66, 67, 70 } },
        { "C6/9", "C", "", { 48, 52, 55, 57, 62 } },              // a quality name with a slash stays whole
        { "C6/9/E", "C", "E", { 48, 52, 55, 57, 62 } },
        { "C/E", "C", "E", { 60, 64, 67 } },
        { "C/e", "C", "e", { 60, 64, 67 } },
        { "Dm7/Bb", "D", "Bb", { 50, 53, 57, 60 } },
        { "C1", "C", "", { 60 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.token);
        const auto parsed = parse (c.token);
        const auto& chord = only (parsed);
        EXPECT_TRUE (chord.valid);
        EXPECT_EQ (chord.root, c.root);
        EXPECT_EQ (chord.slashBass, c.slashBass);
        EXPECT_EQ (chord.notes, c.tones);
        // Holds because parse defaults to style None; another style may move the notes.
        EXPECT_EQ (chord.voicedNotes, chord.notes);
    }
}

TEST (ProgressionParser, RejectedTokensKeepTheirPlaceAndAreListedInOrder)
{
    const auto parsed = parse ("H7 Cxyz Cm7/Gx Am/G#m :2 H7 C");

    // Repeats are listed again, and ":2" appears as an empty string because nothing stands before
    // its colon.
    EXPECT_EQ (parsed.rejected, juce::StringArray ({ "H7", "Cxyz", "Cm7/Gx", "Am/G#m", "", "H7" }));
    ASSERT_EQ (parsed.chords.size(), 7u);

    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_FALSE (parsed.chords[i].valid) << i;
        EXPECT_TRUE (parsed.chords[i].notes.empty()) << i;
        // Even "Cm7/Gx" and "Am/G#m", which contain a slash, leave no bass behind when rejected.
        EXPECT_TRUE (parsed.chords[i].slashBass.isEmpty()) << i;
    }

    EXPECT_EQ (parsed.chords[0].root, "");      // fails the chord pattern
    EXPECT_EQ (parsed.chords[1].root, "C");     // unknown quality keeps its root
    EXPECT_EQ (parsed.chords[4].symbol, "");
    EXPECT_DOUBLE_EQ (parsed.chords[4].lengthTicks, 1024);
    EXPECT_TRUE (parsed.chords[6].valid);
    // Five rejected tokens of 512 ticks and one of 1024 come first, so the valid C starts at 3584.
    EXPECT_DOUBLE_EQ (parsed.chords[6].startTick, 512 * 6 + 512);
}

TEST (ProgressionParser, RestsInAnyCase)
{
    // A rest has valid set to false, just like a rejected chord, but is not listed as rejected;
    // the symbol "R" tells the two apart. A small r is stored as a capital.
    for (const auto* token : { "r", "R", "R:2" })
    {
        SCOPED_TRACE (token);
        const auto parsed = parse (token);
        const auto& rest = only (parsed);
        EXPECT_EQ (rest.symbol, "R");
        EXPECT_FALSE (rest.valid);
        EXPECT_TRUE (rest.root.isEmpty());
        EXPECT_TRUE (parsed.rejected.isEmpty());
    }

    EXPECT_DOUBLE_EQ (only (parse ("R:2")).lengthTicks, 1024);
}

TEST (ProgressionParser, OnlyBlanksSeparateTokensAndLineBreaksFailThePattern)
{
    // Splits into "C\nE", "G\t" and "C", as neither the line break nor the tab ends a token.
    const auto parsed = parse ("C\nE G\t C");
    ASSERT_EQ (parsed.chords.size(), 3u);
    EXPECT_FALSE (parsed.chords[0].valid);
    EXPECT_EQ (parsed.rejected, juce::StringArray ({ "C\nE" }));
    EXPECT_TRUE (parsed.chords[1].valid); // the tab stays in the token and trims away from the quality
    EXPECT_EQ (parsed.chords[1].symbol, "G\t");
}

TEST (ProgressionParser, RootNoteFollowsTheOctave)
{
    // C lies at 24 + 12 * octave: 24 for octave 0 and 24 + 36 = 60 for octave 3.
    EXPECT_EQ (only (parse ("C", "1", InversionType::none, 0)).notes, (std::vector<int> { 24, 28, 31 }));
    EXPECT_EQ (only (parse ("C", "1", InversionType::none, 3)).notes, (std::vector<int> { 60, 64, 67 }));
}
