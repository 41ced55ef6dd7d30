/*
 * Covers the way ChordEngine sorts the tones of a chord symbol into roles and builds the Bass,
 * Body and Shimmer layers on top of that. Roles are semitones above the root, while the layers are
 * MIDI notes limited to 0..127. Most chords are put together by hand with chordWithNames() or
 * builtChord(), so that symbol, root, slash bass and voicing can disagree on purpose; the last
 * test runs the real parser instead. An unreadable root makes the analysis throw, whereas the
 * layer functions answer it with an empty list.
 */
#include "engine/ChordEngine.h"
#include "engine/MusicTheory.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
    using Notes = std::vector<int>;
    using BodyRoles = ChordEngine::BodyRoles;

    // Stores the texts as given and marks the chord valid without checking them, so a nonsense
    // quality or a root that contradicts the symbol reaches the engine unchanged. The same notes
    // serve as plain and voiced notes.
    ChordData chordWithNames (const juce::String& symbol, const juce::String& root, const Notes& voiced = {},
                          const juce::String& slashBass = {})
    {
        ChordData chord;
        chord.symbol = symbol;
        chord.root = root;
        chord.slashBass = slashBass;
        chord.notes = voiced;
        chord.voicedNotes = voiced;
        chord.valid = true;
        return chord;
    }

    /** Root and slash bass split from the text the way the parser writes them. */
    ChordData builtChord (const juce::String& symbol, const Notes& voiced = {})
    {
        // The symbol must not be empty. For the single letter "C", symbol[1] is the terminating
        // null, which gives a root length of 1. Only a small b counts as a flat here, so "CBm"
        // would be split after the C.
        const auto rootLength = (symbol[1] == '#' || symbol[1] == 'b') ? 2 : 1;
        // The last slash decides: "C6/9/E" yields the bass E, while in "C6/9" the text after the
        // slash is no note, so the slash belongs to the quality and no bass is recorded.
        const auto slash = symbol.lastIndexOfChar ('/');
        const auto hasSlashBass = slash >= 0 && MusicTheory::pitchClassForNote (symbol.substring (slash + 1)) >= 0;
        return chordWithNames (symbol, symbol.substring (0, rootLength), voiced,
                           hasSlashBass ? symbol.substring (slash + 1) : juce::String());
    }

    // The tables fill this by position: { false, true, true, true } leaves the bass fifth off and
    // turns on the body's root, fifth and shimmer.
    struct Switches
    {
        bool bassAddFifth = false;
        bool bodyAddRoot = false;
        bool bodyAddFifth = false;
        bool bodyWithShimmer = false;
    };

    // A new engine for each call, so nothing can carry over between cases. Octave n puts C at 12 *
    // (n + 2), which makes octave 3 start at 60 and octave 2 at 48.
    Notes layerNotes (const ChordData& chord, int layer, int octave, Switches s = {})
    {
        return ChordEngine().getArrangementNotesForChord (chord, layer, octave, s.bassAddFifth, s.bodyAddRoot,
                                                          s.bodyAddFifth, s.bodyWithShimmer);
    }
}

// Extensions are written an octave up, the ninth as 14 and the thirteenth as 21. The colours hold
// the extensions and add 14 and 21 where the quality leaves room: Cm6 has 9 in its body and gets
// no 21, Csus2 has 2 and gets no 14, and Cadd4 gets no 14 either.
TEST (ChordRoles, QualitiesSortTheirTonesIntoRoles)
{
    const struct
    {
        const char* symbol;
        // Follows an altered fifth, 6 for Cdim and 8 for Caug. In C7alt it is 8 although the body
        // has no fifth: that tone is listed as the extension 20.
        int fifth;
        // The guide tones are the third and the seventh; C7#9 also counts its 15, and Csus4 has
        // none. The last list is the body merged with the colours in ascending order: Cmaj7 joins
        // { 0, 4, 7 } and { 11, 14, 21 }.
        Notes guide, body, extensions, colours, bodyWithColour;
    } cases[] = {
        { "Cmaj7",      7, { 4, 11 },     { 0, 4, 7 },    { 11 },          { 11, 14, 21 },         { 0, 4, 7, 11, 14, 21 } },
        { "Cm7b5",      6, { 3, 10 },     { 0, 3, 6 },    { 10 },          { 10, 14, 21 },         { 0, 3, 6, 10, 14, 21 } },
        { "Cm9b5",      6, { 3, 10 },     { 0, 3, 6 },    { 10, 14 },      { 10, 14, 21 },         { 0, 3, 6, 10, 14, 21 } },
        { "C7#11",      7, { 4, 10 },     { 0, 4, 7 },    { 10, 18 },      { 10, 14, 18, 21 },     { 0, 4, 7, 10, 14, 18, 21 } },
        { "Cmaj13(#11)", 7, { 4, 11 },    { 0, 4, 7 },    { 11, 14, 18, 21 }, { 11, 14, 18, 21 },  { 0, 4, 7, 11, 14, 18, 21 } },
        { "C6/9",       7, { 4 },         { 0, 4, 7, 9 }, { 14 },          { 14 },                 { 0, 4, 7, 9, 14 } },
        { "Cm6",        7, { 3 },         { 0, 3, 7, 9 }, {},              { 14 },                 { 0, 3, 7, 9, 14 } },
        { "Caug",       8, { 4 },         { 0, 4, 8 },    {},              { 14, 21 },             { 0, 4, 8, 14, 21 } },
        { "C+",         8, { 4 },         { 0, 4, 8 },    {},              { 14, 21 },             { 0, 4, 8, 14, 21 } },
        { "Cmaj7#5",    8, { 4, 11 },     { 0, 4, 8 },    { 11 },          { 11, 14, 21 },         { 0, 4, 8, 11, 14, 21 } },
        { "C7b13",      7, { 4, 10 },     { 0, 4, 7 },    { 10, 20 },      { 10, 14, 20, 21 },     { 0, 4, 7, 10, 14, 20, 21 } },
        { "C7alt",      8, { 4, 10 },     { 0, 4 },       { 10, 13, 20 },  { 10, 13, 14, 20, 21 }, { 0, 4, 10, 13, 14, 20, 21 } },
        { "C7#9",       7, { 4, 10, 15 }, { 0, 4, 7 },    { 10, 15 },      { 10, 14, 15, 21 },     { 0, 4, 7, 10, 14, 15, 21 } },
        { "Cdim",       6, { 3 },         { 0, 3, 6 },    {},              { 14, 21 },             { 0, 3, 6, 14, 21 } },
        { "Cdim7",      6, { 3 },         { 0, 3, 6 },    { 21 },          { 14, 21 },             { 0, 3, 6, 14, 21 } },
        { "Csus4",      7, {},            { 0, 5, 7 },    {},              { 14, 21 },             { 0, 5, 7, 14, 21 } },
        { "C7sus4",     7, { 10 },        { 0, 5, 7 },    { 10 },          { 10, 14, 21 },         { 0, 5, 7, 10, 14, 21 } },
        { "C11",        7, { 4, 10 },     { 0, 4, 7 },    { 10, 14, 17 },  { 10, 14, 17, 21 },     { 0, 4, 7, 10, 14, 17, 21 } },
        { "Csus2",      7, {},            { 0, 2, 7 },    {},              { 21 },                 { 0, 2, 7, 21 } },
        { "Cadd2",      7, { 4 },         { 0, 2, 4, 7 }, {},              { 21 },                 { 0, 2, 4, 7, 21 } },
        { "Cadd4",      7, { 4 },         { 0, 4, 5, 7 }, {},              { 21 },                 { 0, 4, 5, 7, 21 } },
        { "C",          7, { 4 },         { 0, 4, 7 },    {},              { 14, 21 },             { 0, 4, 7, 14, 21 } },
        { "C1",         7, {},            { 0 },          {},              { 14, 21 },             { 0, 14, 21 } },
    };

    const ChordEngine engine;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.symbol);
        const auto chord = builtChord (c.symbol);
        // The octave moves the root note alone, so any value would give the same intervals.
        const auto roles = engine.analyzeChordRoles (chord, 3, BodyRoles::withoutColour);

        // Fatal, as the fields of an invalid analysis hold just defaults.
        ASSERT_TRUE (roles.valid);
        EXPECT_EQ (roles.fifthInterval, c.fifth);
        EXPECT_EQ (roles.guideIntervals, c.guide);
        EXPECT_EQ (roles.bodyIntervals, c.body);
        EXPECT_EQ (roles.extensionIntervals, c.extensions);
        EXPECT_EQ (roles.colorIntervals, c.colours);

        // Asking for colour widens the body and must leave the extensions and colours as they
        // were.
        const auto withColour = engine.analyzeChordRoles (chord, 3, BodyRoles::withColour);
        EXPECT_EQ (withColour.bodyIntervals, c.bodyWithColour);
        EXPECT_EQ (withColour.extensionIntervals, c.extensions);
        EXPECT_EQ (withColour.colorIntervals, c.colours);
    }
}

TEST (ChordRoles, IntervalsKeepRowOrderAndTheRootFollowsTheOctave)
{
    const ChordEngine engine;

    // This list is neither sorted nor raised: the 6 of C7#11 comes last and stays below the
    // octave, while the role lists give the same tone as 18. Code that needs ascending order has
    // to sort it first.
    EXPECT_EQ (engine.analyzeChordRoles (builtChord ("C7#11"), 3, BodyRoles::withoutColour).intervals, (Notes { 0, 4, 7, 10, 6 }));
    EXPECT_EQ (engine.analyzeChordRoles (builtChord ("C7alt"), 3, BodyRoles::withoutColour).intervals, (Notes { 0, 4, 10, 13, 8 }));

    // The root note is 12 * (octave + 2) plus the pitch class: F# in octave 2 is 48 + 6 = 54. C
    // flat wraps to pitch class 11 inside the same octave, so it gives 60 + 11 = 71 and not 59.
    const struct
    {
        const char* symbol;
        const char* root;
        int octave;
        int rootMidiNote;
        int rootPitchClass;
    } cases[] = {
        { "C", "C", 3, 60, 0 },
        { "F#m7", "F#", 2, 54, 6 },
        { "bbmaj7", "bb", 1, 46, 10 },
        { "CBm", "CB", 3, 71, 11 },   // 'B' is a flat sign after the letter
        { "C", "C", -3, -12, 0 },     // no clamping in the analysis
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.symbol);
        // The root is passed separately because builtChord() would not take "CB" for a
        // two-character root.
        const auto roles = engine.analyzeChordRoles (chordWithNames (c.symbol, c.root), c.octave, BodyRoles::withoutColour);
        ASSERT_TRUE (roles.valid);
        EXPECT_EQ (roles.rootMidiNote, c.rootMidiNote);
        EXPECT_EQ (roles.rootPitchClass, c.rootPitchClass);
    }
}

TEST (ChordRoles, SlashBassesAreReadOffTheQualityAndFixThePlainFifth)
{
    // A slash bass is taken off before the quality is looked up, so the intervals are those of the
    // chord without it. It also sets the fifth to 7 whatever the quality says, because that fifth
    // is stacked on the slash bass and not on the root: Caug alone has 8, Caug/e has 7.
    const struct
    {
        ChordData chord;
        Notes intervals;
        int fifth;
    } cases[] = {
        { builtChord ("C/E"), { 0, 4, 7 }, 7 },
        { builtChord ("Cm7b5/Gb"), { 0, 3, 6, 10 }, 7 },
        { chordWithNames ("Cm7b5/Gx", "C"), { 0, 3, 6, 10 }, 7 },   // the text alone names a bass
        { builtChord ("C6/9"), { 0, 4, 7, 9, 14 }, 7 },         // a quality with a slash stays whole
        { builtChord ("C6/9/E"), { 0, 4, 7, 9, 14 }, 7 },
        { builtChord ("Caug/e"), { 0, 4, 8 }, 7 },
        { chordWithNames ("Cdim", "C", {}, "Eb"), { 0, 3, 6 }, 7 }, // the recorded slash bass alone counts too
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chord.symbol);
        const auto roles = ChordEngine().analyzeChordRoles (c.chord, 3, BodyRoles::withoutColour);
        ASSERT_TRUE (roles.valid);
        EXPECT_EQ (roles.intervals, c.intervals);
        EXPECT_EQ (roles.fifthInterval, c.fifth);
    }
}

TEST (ChordRoles, UnreadableChordsGiveAnInvalidAnalysis)
{
    ChordData rest;
    rest.symbol = "R";

    // The text is perfectly readable here; the valid flag alone turns the chord away.
    auto notBuilt = builtChord ("Cmaj7");
    notBuilt.valid = false;

    const ChordData cases[] = {
        rest,
        notBuilt,
        chordWithNames ("Cmaj7", ""),
        chordWithNames ("Cxyz", "C"),
        chordWithNames ("Cm7/x", "C"),     // a slash part that is no note letter leaves the text whole
        chordWithNames ("Cxyz", "H"),      // the unknown quality is found before the root is read
    };

    for (const auto& chord : cases)
    {
        SCOPED_TRACE (chord.symbol);
        const auto roles = ChordEngine().analyzeChordRoles (chord, 3, BodyRoles::withColour);
        EXPECT_FALSE (roles.valid);
        // 0 is also a real MIDI note and 7 a real fifth, so a caller has to look at the valid flag
        // before using either.
        EXPECT_EQ (roles.rootMidiNote, 0);
        EXPECT_EQ (roles.fifthInterval, 7);
        EXPECT_TRUE (roles.intervals.empty());
        EXPECT_TRUE (roles.bodyIntervals.empty());
        EXPECT_TRUE (roles.colorIntervals.empty());
    }
}

// The quality is looked up first. "Cxyz" with the root H therefore ends in an invalid analysis,
// but "C7" passes that step and the root H is then reached and throws.
TEST (ChordRoles, AnUnreadableRootOfAKnownQualityThrows)
{
    try
    {
        ChordEngine().analyzeChordRoles (chordWithNames ("C7", "H"), 3, BodyRoles::withoutColour);
        FAIL() << "expected an error";
    }
    catch (const std::runtime_error& e)
    {
        // The message carries the text of the root that could not be read.
        EXPECT_STREQ (e.what(), "Invalid note name: H");
    }
}

TEST (ChordRoles, BassLayerRebuildsTheBassInTheOctave)
{
    // The bass is the slash bass if there is one, otherwise the root, placed in the given octave:
    // C/E in octave 2 gives 48 + 4 = 52. Where the quality can't be read, the voicing is searched
    // for a fifth above the root: 66 over C is 6, so the fifth becomes 48 + 6 = 54, and with no
    // fifth to be found 7 is used. A slash bass that can't be read silences the layer and does not
    // fall back on the root.
    const struct
    {
        ChordData chord;
        int octave;
        // Each note is checked against 0..127 by itself. G in octave 8 keeps its 127 and loses the
        // fifth at 134, while C in octave 9 lies at 132 and leaves nothing.
        Notes bass, bassWithFifth;
    } cases[] = {
        { builtChord ("C/E", { 52, 60, 67 }), 2, { 52 }, { 52, 59 } },
        { builtChord ("C", { 60, 64, 67 }), 2, { 48 }, { 48, 55 } },
        { builtChord ("Cmaj7", { 71, 76, 79 }), 2, { 48 }, { 48, 55 } },      // the voicing plays no part
        { builtChord ("Cm7b5", { 60, 63, 66, 70 }), 2, { 48 }, { 48, 54 } },
        { builtChord ("Caug", { 60, 64, 68 }), 2, { 48 }, { 48, 56 } },
        { builtChord ("Cm7b5/Gb", { 54, 60, 63, 70 }), 2, { 54 }, { 54, 61 } }, // a plain fifth above the slash bass
        { builtChord ("F#m7/c#"), 1, { 37 }, { 37, 44 } },
        { builtChord ("C"), -2, { 0 }, { 0, 7 } },
        { builtChord ("C"), 8, { 120 }, { 120, 127 } },
        { builtChord ("G"), 8, { 127 }, { 127 } },                            // the fifth would pass 127
        { builtChord ("C"), 9, {}, {} },                                      // 132
        { builtChord ("C"), -3, {}, {} },                                     // -12
        // The analysis cannot read these texts, so the fifth falls back on the slash bass or the voicing.
        { chordWithNames ("Cxyz", "C", { 60, 63, 66 }), 2, { 48 }, { 48, 54 } },
        { chordWithNames ("Cxyz", "C", { 56, 60, 64 }), 2, { 48 }, { 48, 56 } },
        { chordWithNames ("Cxyz", "C", { 55, 60, 66 }), 2, { 48 }, { 48, 55 } },  // a perfect fifth wins anywhere
        { chordWithNames ("Cxyz", "C", { 60, 62 }), 2, { 48 }, { 48, 55 } },
        { chordWithNames ("Cxyz/E", "C", { 60, 63, 66 }, "E"), 2, { 52 }, { 52, 59 } },
        { chordWithNames ("Cm7", "C", { 48, 55 }, "Hb"), 2, {}, {} },            // unreadable slash bass
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chord.symbol + " octave " + juce::String (c.octave));
        EXPECT_EQ (layerNotes (c.chord, ChordEngine::bassLayer, c.octave), c.bass);

        // The Body switches have no say in the Bass layer.
        EXPECT_EQ (layerNotes (c.chord, ChordEngine::bassLayer, c.octave, { false, true, true, true }), c.bass);
        // The first switch adds the fifth with all the body switches off, so it depends on none of
        // them.
        EXPECT_EQ (layerNotes (c.chord, ChordEngine::bassLayer, c.octave, { true, false, false, false }), c.bassWithFifth);
    }
}

// The voiced notes are filtered by their role, whatever octave they lie in. Root and fifth are
// held back until their switch is on, and the colours until shimmer is. In Cmaj7 that leaves 64
// alone, and shimmer adds the 71.
TEST (ChordRoles, BodyLayerKeepsVoicedNotesWithBodyRoles)
{
    const auto cmaj7 = builtChord ("Cmaj7", { 60, 64, 67, 71 });
    const auto cm7b5 = builtChord ("Cm7b5", { 60, 63, 66, 70 });
    // A wide voicing: the ninth sits at 74, 26 semitones above the 48, and must still be matched
    // with the interval 14.
    const auto c9 = builtChord ("C9", { 48, 64, 70, 74, 79 });
    // The G at the bottom is the chord's fifth as well as its slash bass, so the fifth switch
    // brings back both 55 and 67.
    const auto cmaj7OverG = builtChord ("Cmaj7/G", { 55, 64, 67, 71 });

    // Over Gb the fifth of Cm7b5 counts as 7, so the 54, six semitones above C, is not held back
    // as a fifth and stays in the bare body. In the range case -8 and 136 are E like the others
    // and are dropped for their range alone. Results come out ascending and without repeats.
    const struct
    {
        const char* name;
        ChordData chord;
        Switches switches;
        Notes body;
    } cases[] = {
        { "bare", cmaj7, {}, { 64 } },
        { "with shimmer", cmaj7, { false, false, false, true }, { 64, 71 } },
        { "with root", cmaj7, { false, true, false, false }, { 60, 64 } },
        { "with fifth", cmaj7, { false, false, true, false }, { 64, 67 } },
        { "everything", cmaj7, { true, true, true, true }, { 60, 64, 67, 71 } },
        { "flat fifth is the fifth", cm7b5, {}, { 63 } },
        { "flat fifth kept", cm7b5, { false, false, true, false }, { 63, 66 } },
        { "colours in any octave", c9, { false, false, false, true }, { 64, 70, 74 } },
        { "colours held back", c9, { false, true, true, false }, { 48, 64, 79 } },
        { "over a slash bass", cmaj7OverG, { false, false, true, false }, { 55, 64, 67 } },
        { "plain fifth over a slash bass", builtChord ("Cm7b5/Gb", { 54, 60, 63, 70 }), {}, { 54, 63 } },
        { "tones outside the chord", builtChord ("C", { 60, 61, 64, 66, 67 }), { false, true, true, true }, { 60, 64, 67 } },
        { "duplicates and order", builtChord ("C", { 76, 64, 64 }), {}, { 64, 76 } },
        { "outside 0..127", builtChord ("C", { -8, 4, 112, 124, 136 }), {}, { 4, 112, 124 } },
        { "unreadable quality", chordWithNames ("Cxyz", "C", { 60, 64, 67 }), { true, true, true, true }, {} },
        { "no voicing", builtChord ("Cmaj7"), { true, true, true, true }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The octave does not shift the body: in octave 3 the root would be 60, yet the C9 voicing
        // gives back its 48.
        EXPECT_EQ (layerNotes (c.chord, ChordEngine::bodyLayer, 3, c.switches), c.body);
    }
}

// The highest note is searched for and not taken from the end of the list: { 72, 60, 67 } gives
// 72. If it lies above 127 the layer stays empty and does not turn to the next lower note.
TEST (ChordRoles, ShimmerLayerIsTheHighestVoicedNote)
{
    const struct
    {
        ChordData chord;
        Notes shimmer;
    } cases[] = {
        { builtChord ("Cmaj7", { 60, 64, 67, 71 }), { 71 } },
        { builtChord ("C", { 72, 60, 67 }), { 72 } },
        { builtChord ("C", { 120, 124, 129 }), {} },   // the top note lies above 127
        { builtChord ("C"), {} },
        { chordWithNames ("Cxyz", "C", { 60, 64, 67 }), {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chord.symbol);

        // The numbers 0 and 7 are answered in the same way as shimmerLayer.
        for (const auto layer : { ChordEngine::shimmerLayer, 0, 7 })
            EXPECT_EQ (layerNotes (c.chord, layer, 3, { true, true, true, true }), c.shimmer);
    }
}

// The last chord has a known quality and the root H, the combination that makes
// analyzeChordRoles() throw, so the layer functions have to deal with it before or around that
// call.
TEST (ChordRoles, ChordsWithoutAReadableRootPlayNothingAndNeverThrow)
{
    ChordData rest;
    rest.symbol = "R";

    // Has a full voicing, so empty layers can only come from the flag.
    auto notBuilt = builtChord ("Cmaj7", { 60, 64, 67, 71 });
    notBuilt.valid = false;

    const ChordData cases[] = {
        rest,
        notBuilt,
        chordWithNames ("Cmaj7", "", { 60, 64, 67, 71 }),
        chordWithNames ("Cmaj7", "H", { 60, 64, 67, 71 }),
    };

    const ChordEngine engine;

    for (const auto& chord : cases)
    {
        // Three of the chords share the symbol Cmaj7, and the root text helps to tell them apart
        // in a failure.
        SCOPED_TRACE (chord.symbol + " root '" + chord.root + "'");

        for (const auto layer : { ChordEngine::bassLayer, ChordEngine::bodyLayer, ChordEngine::shimmerLayer })
            EXPECT_TRUE (layerNotes (chord, layer, 3, { true, true, true, true }).empty());

        EXPECT_TRUE (engine.getExplicitExtensionNotesForChord (chord, 3).empty());
    }
}

// Returns the tones that the symbol itself names, without the 14 and 21 added to the colours, so a
// plain C gives nothing. They are counted from the root even over a slash bass: C6/9/E in octave 2
// gives 48 + 14 = 62. Each note is checked by itself, so C9 in octave -3 loses -12 + 10 = -2 and
// keeps -12 + 14 = 2.
TEST (ChordRoles, ExplicitExtensionsSitAboveTheRoot)
{
    const struct
    {
        ChordData chord;
        int octave;
        Notes extensions;
    } cases[] = {
        { builtChord ("C9"), 2, { 58, 62 } },
        { builtChord ("Cmaj7"), 3, { 71 } },
        { builtChord ("C7#11"), 2, { 58, 66 } },
        { builtChord ("D7alt"), 2, { 60, 63, 70 } },
        { builtChord ("C6/9/E"), 2, { 62 } },
        { builtChord ("C"), 3, {} },
        { builtChord ("C9"), -2, { 10, 14 } },
        { builtChord ("C9"), -3, { 2 } },      // root -12
        { builtChord ("G13"), 7, { 125 } },    // root 115: 129 and 136 lie above 127
        { chordWithNames ("Cxyz", "C"), 2, {} },
    };

    const ChordEngine engine;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chord.symbol + " octave " + juce::String (c.octave));
        EXPECT_EQ (engine.getExplicitExtensionNotesForChord (c.chord, c.octave), c.extensions);
    }
}

TEST (ChordRoles, ParsedChordsSplitIntoLayers)
{
    ChordEngine engine;
    const auto chords = engine.parseProgression ("C/E Cm7b5 G7/B R C6/9", 2, InversionType::smooth, "1",
                                                 BassMotionMode::balanced);
    // The rest R takes a place in the result too, which keeps the expected list below in step with
    // the chords. Fatal, since fixed indices follow.
    ASSERT_EQ (chords.size(), 5u);

    // Bass and fifth in octave 2: the B of G7/B is 48 + 11 = 59 with 66 above it, and the rest is
    // silent.
    const Notes expectedBass[] = { { 52, 59 }, { 48, 54 }, { 59, 66 }, {}, { 48, 55 } };

    for (size_t i = 0; i < chords.size(); ++i)
    {
        SCOPED_TRACE (chords[i].symbol);
        EXPECT_EQ (engine.getArrangementNotesForChord (chords[i], ChordEngine::bassLayer, 2, true, false, false, false),
                   expectedBass[i]);

        // A rest is skipped because back() on an empty voicing is undefined. The expected note is
        // read from the parsed chord, so the test does not depend on which inversion the parser
        // picks, only on its highest note coming last.
        if (chords[i].valid)
        {
            EXPECT_EQ (engine.getArrangementNotesForChord (chords[i], ChordEngine::shimmerLayer, 2, false, false, false, false),
                       Notes { chords[i].voicedNotes.back() });
        }
    }

    // C6/9 keeps its slash through the parser: the ninth is still found at 48 + 14.
    EXPECT_EQ (engine.getExplicitExtensionNotesForChord (chords[4], 2), Notes { 62 });
}
