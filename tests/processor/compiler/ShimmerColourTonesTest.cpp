/*
 * Checks which notes the Shimmer layer is offered for a chord and which colour tones the Body
 * takes over, mostly with tables of MIDI notes. Chord texts run through a real ChordEngine into
 * buildShimmerColourTones, while lowerSeventhOnlyColourNotes, findHaloTone and
 * placeBodyColourNotes are also called directly with hand-written notes. A window is given by its
 * lowest note, and -1 stands for no window. Note lists are compared element by element, so a
 * change of order fails just as a change of pitch does.
 */
#include "processor/compiler/ShimmerColourTones.h"
#include "engine/ChordEngine.h"
#include "processor/compiler/LayerVoiceLeading.h"

#include <gtest/gtest.h>

using namespace SectionCompiler;

namespace
{
    using Notes = std::vector<int>;

    // The window is 24 notes wide, so 48 to 71 are inside, and the seventh of C7 lowered from 58
    // to 46 is not.
    constexpr int shimmerWindowLow = 48; // low C at base octave 3
    constexpr int bodyWindowLow = 60;

    // Only the first chord of the text is returned. It is parsed at base octave 3, and the notes
    // expected in the tables hold for that octave.
    ChordData parsedChord (const juce::String& text, InversionType voicing = InversionType::smooth)
    {
        ChordEngine engine;
        const auto chords = engine.parseProgression (text, 3, voicing, "1", BassMotionMode::balanced);
        // Text that yields no chord gives a default ChordData, because front() on an empty list is
        // undefined.
        return chords.empty() ? ChordData() : chords.front();
    }

    enum class ShimmerMode
    {
        off,
        top,
        colour,
        halo
    };

    SectionMode::SectionData sectionWith (ShimmerMode mode, bool bodyWithShimmer = false)
    {
        SectionMode::SectionData section;
        // Halo has no flag of its own: it sets both of these, top and colour set one each, and off
        // sets neither.
        section.shimmerTopNote = mode == ShimmerMode::top || mode == ShimmerMode::halo;
        section.shimmerColorNotes = mode == ShimmerMode::colour || mode == ShimmerMode::halo;
        section.bodyWithShimmer = bodyWithShimmer;
        return section;
    }

    // The same chord serves Body and Shimmer, but the Body notes stay 60, 64, 67 whatever the text
    // is. As bodyWithShimmer is left false, they must come back unchanged.
    ShimmerColourTones colourTonesOf (const juce::String& text, ShimmerMode mode, int windowLow = shimmerWindowLow)
    {
        const auto chord = parsedChord (text);
        return buildShimmerColourTones (chord, chord, { 60, 64, 67 }, sectionWith (mode), windowLow, bodyWindowLow, false);
    }
}

TEST (ShimmerColourTones, CandidatesByMode)
{
    const struct
    {
        const char* chord;
        ShimmerMode mode;
        // The colour list holds only notes from the chord's written extensions. The tone that halo
        // adds, such as 64 beside 58 for C7, appears among the candidates alone.
        Notes candidates, colour;
    } cases[] = {
        { "C7", ShimmerMode::off, {}, {} },
        // The seventh of C one octave below the base octave; 46 would leave the window.
        { "C7", ShimmerMode::colour, { 58 }, { 58 } },
        // A lone seventh wants the third above it.
        { "C7", ShimmerMode::halo, { 58, 64 }, { 58 } },
        // Ab is the seventh of Bb: it drops to 56, still inside the window, and D (the third) sits above.
        { "Bb7", ShimmerMode::colour, { 56 }, { 56 } },
        { "Bb7", ShimmerMode::halo, { 56, 62 }, { 56 } },
        // With a ninth the third is still tried first but sits under the colour notes.
        { "Cmaj9", ShimmerMode::halo, { 52, 59, 62 }, { 59, 62 } },
        // A ninth without a seventh: the fifth comes first.
        { "Cadd9", ShimmerMode::halo, { 55, 62 }, { 62 } },
        { "C", ShimmerMode::colour, {}, {} },
        { "R", ShimmerMode::halo, {}, {} },
    };

    for (const auto& c : cases)
    {
        const auto tones = colourTonesOf (c.chord, c.mode);
        EXPECT_EQ (tones.candidates, c.candidates) << c.chord;
        EXPECT_EQ (tones.colourNotes, c.colour) << c.chord;
        EXPECT_EQ (tones.bodyNotes, (Notes { 60, 64, 67 })) << c.chord;
    }
}

TEST (ShimmerColourTones, TopNoteIsTheHighestVoicedNoteInTheWindow)
{
    for (const auto* text : { "C", "C7", "F#m7", "Ab" })
    {
        const auto chord = parsedChord (text);
        ASSERT_FALSE (chord.voicedNotes.empty()) << text;
        // back() is taken as the highest note, so this relies on voicedNotes running upwards. The
        // note is then folded into the same 24-note window that the candidates use.
        const auto top = constrainNotesToVoicingWindow ({ chord.voicedNotes.back() }, shimmerWindowLow, 24);

        EXPECT_EQ (colourTonesOf (text, ShimmerMode::top).candidates, top) << text;
        // This holds for C7 and F#m7 too: their written sevenths are not reported as colour notes
        // when only the top note is asked for.
        EXPECT_TRUE (colourTonesOf (text, ShimmerMode::top).colourNotes.empty()) << text;
    }

    // Halo without written colour tones is Top.
    EXPECT_EQ (colourTonesOf ("C", ShimmerMode::halo).candidates, colourTonesOf ("C", ShimmerMode::top).candidates);
}

// Without a lower limit the seventh of C7 goes from 58 down to 46, the octave that a window
// starting at 48 refuses.
TEST (ShimmerColourTones, WithoutAShimmerWindowTheSeventhDrops)
{
    const auto tones = colourTonesOf ("C7", ShimmerMode::colour, -1);
    EXPECT_EQ (tones.candidates, (Notes { 46 }));
    EXPECT_EQ (tones.colourNotes, (Notes { 46 }));
}

// A lone seventh drops by one octave if it then still lies in the window and not below 0;
// otherwise it comes back as it was. Bb7 goes from 68 to 56, while C#7 stays on 59 because 47 is
// under 48.
TEST (ShimmerColourTones, SeventhOnlyAdjustmentMeasuresFromTheRoot)
{
    const struct
    {
        const char* chord;
        Notes colourNotes;
        int rootPitchClass;
        // Semitones above the root: 10 and 11 are sevenths, 14 is a ninth. For Bb, root 10 plus 10
        // is 20, pitch class 8, which matches the 68 in its row.
        Notes written;
        int windowLow;
        Notes expected;
    } cases[] = {
        { "C7", { 58 }, 0, { 10 }, 48, { 58 } }, // 46 is below the window
        { "C7 without window", { 58 }, 0, { 10 }, -1, { 46 } },
        { "Bb7", { 68 }, 10, { 10 }, 48, { 56 } },
        { "D7 (its seventh is a C)", { 60 }, 2, { 10 }, 48, { 48 } },
        { "Ebmaj7", { 62 }, 3, { 11 }, 48, { 50 } },
        { "G7", { 65 }, 7, { 10 }, 48, { 53 } },
        { "C#7 at the window's low end", { 59 }, 1, { 10 }, 48, { 59 } },
        { "C#7 with the window one lower", { 59 }, 1, { 10 }, 47, { 47 } },
        { "lowered onto the window's top note", { 82 }, 0, { 10 }, 47, { 70 } },
        { "lowered note past the window's top", { 82 }, 0, { 10 }, 46, { 82 } },
        { "a note below 12 stays", { 10 }, 0, { 10 }, -1, { 10 } },
        { "C9 is not seventh only", { 58, 62 }, 0, { 10, 14 }, -1, { 58, 62 } },
        { "a written ninth alone is not seventh only", { 62 }, 0, { 14 }, -1, { 62 } },
        { "Bb9 keeps its seventh", { 68, 72 }, 10, { 10, 14 }, 48, { 68, 72 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (lowerSeventhOnlyColourNotes (c.colourNotes, c.rootPitchClass, c.written, c.windowLow), c.expected) << c.chord;
}

// The voiced notes supply pitch classes, not finished placements: a voiced 48 can come back as 60,
// in the octave that scores lowest against the colour notes. Thirds and fifths are preferred to
// the root, and a pitch class already among the colour notes is left out.
TEST (ShimmerColourTones, HaloTone)
{
    const struct
    {
        const char* what;
        Notes colourNotes, voiced;
        int rootPitchClass;
        Notes written;
        // -1 means that there is no tone to add, so it must be tested for before the result is
        // used as a note.
        int expected;
    } cases[] = {
        { "seventh only: the third above the seventh", { 58 }, { 60, 64, 67, 70 }, 0, { 10 }, 64 },
        { "maj9: the third below the colour notes", { 59, 62 }, { 60, 64, 67, 71, 74 }, 0, { 11, 14 }, 52 },
        { "add9: the fifth first", { 62 }, { 60, 62, 64, 67 }, 0, { 14 }, 55 },
        // Only the root is left: 60 sits a whole tone from 58 (+4) yet beats every other octave.
        { "the root when no third or fifth is voiced", { 58 }, { 48, 70 }, 0, { 10 }, 60 },
        { "every voiced tone is already a colour note", { 58 }, { 46, 70 }, 0, { 10 }, -1 },
        { "no written colour tones", { 62 }, { 60, 64, 67 }, 0, {}, -1 },
        { "no voiced notes", { 58 }, {}, 0, { 10 }, -1 },
        { "Bb7 measures from its own root", { 56 }, { 58, 62, 65, 68 }, 10, { 10 }, 62 },
        // 51 would score 2.75 + 12 (a semitone from 50), 52 scores 4 + 4 (a whole tone).
        { "semitone and whole-tone neighbours of the colour notes", { 48, 50 }, { 51, 52 }, 0, { 10 }, 52 },
        // 44 would score 3 + 4 (a whole tone from 46); 42 scores 5.5.
        { "a whole-tone neighbour loses to a farther placement", { 46 }, { 66, 68 }, 0, { 10, 13 }, 42 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (findHaloTone (c.colourNotes, c.voiced, c.rootPitchClass, c.written), c.expected) << c.what;
}

// A pitch class joins the Body at most once, in its cheapest octave, and the result runs upwards.
// For 59 and 71, both pitch class 11, the first is placed on 71 and the second then adds nothing.
TEST (ShimmerColourTones, BodyColourPlacement)
{
    const struct
    {
        const char* what;
        Notes body, colour;
        int windowLow;
        Notes expected;
    } cases[] = {
        // 71 costs 9; 59 sits a semitone from 60 and 83 lies more than an octave above.
        { "a major seventh above the triad", { 60, 64, 67 }, { 59 }, 60, { 60, 64, 67, 71 } },
        { "a pitch class the Body has adds nothing", { 60, 64, 67, 71 }, { 59 }, 60, { 60, 64, 67, 71 } },
        { "a colour note whose class an earlier one added", { 60, 64, 67 }, { 59, 71 }, -1, { 60, 64, 67, 71 } },
        // The ninth goes up an octave (74) and the Body window folds it back.
        { "a ninth folded into the body window", { 60, 64, 67 }, { 62 }, 60, { 60, 62, 64, 67 } },
        { "a ninth without a body window", { 60, 64, 67 }, { 62 }, -1, { 60, 64, 67, 74 } },
        // A whole tone costs 12, less than 9 + 8 an octave up.
        { "a whole tone is allowed", { 60 }, { 62 }, -1, { 60, 62 } },
        { "every placement a semitone away: the best is still taken", { 47, 59, 71, 83, 95 }, { 60 }, -1, { 47, 59, 60, 71, 83, 95 } },
        { "empty Body: each note where it is written", {}, { 58, 62 }, -1, { 58, 62 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (placeBodyColourNotes (c.body, c.colour, c.windowLow), c.expected) << c.what;
}

TEST (ShimmerColourTones, BodyTakesColourTonesOnlyWhenAskedAndFree)
{
    const auto chord = parsedChord ("Cmaj7");
    const Notes body { 60, 64, 67 };

    // The Shimmer mode is off in these calls, so what the Body gains depends on the two switches
    // alone.
    const auto place = [&] (bool bodyWithShimmer, bool fixedBody)
    {
        return buildShimmerColourTones (chord, chord, body, sectionWith (ShimmerMode::off, bodyWithShimmer), shimmerWindowLow, bodyWindowLow, fixedBody)
            .bodyNotes;
    };

    EXPECT_EQ (place (true, false), (Notes { 60, 64, 67, 71 }));
    // A fixed Body keeps its notes even when bodyWithShimmer asks for more.
    EXPECT_EQ (place (true, true), body);
    EXPECT_EQ (place (false, false), body);

    // The Body's own chord decides, not the Shimmer's.
    const auto withShimmerTriad = buildShimmerColourTones (chord, parsedChord ("C"), body, sectionWith (ShimmerMode::colour, true), shimmerWindowLow, bodyWindowLow, false);
    EXPECT_EQ (withShimmerTriad.bodyNotes, (Notes { 60, 64, 67, 71 }));
    // The Shimmer's chord here is a plain C, which has no written colour tones to offer.
    EXPECT_TRUE (withShimmerTriad.candidates.empty());
}
