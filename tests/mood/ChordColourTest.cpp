/*
 * Checks the chord-colour helpers: turning a root and quality into pitch classes, listing the
 * shifted chords reachable from a source chord, and measuring how many notes two chords share. The
 * shift tests build a bare major-scale profile, add qualities where a case needs them and compare
 * by position. That position follows the order of Mood::kMoves, so reordering the moves changes
 * what each expected row means.
 */
#include "mood/MoodGeneratorInternals.h"

#include <gtest/gtest.h>

namespace
{
    struct ExpectedShift
    {
        int root;
        float weight;
        const char* quality;
    };

    // A size mismatch leaves this helper before the loop can index past the shorter list; the
    // calling test carries on.
    void expectShifts (const std::vector<Mood::ColourShift>& shifts, const std::vector<ExpectedShift>& expected)
    {
        ASSERT_EQ (shifts.size(), expected.size());

        for (size_t i = 0; i < expected.size(); ++i)
        {
            SCOPED_TRACE (Mood::kMoves[i].operations);
            EXPECT_EQ (shifts[i].root, expected[i].root);
            EXPECT_NEAR (shifts[i].weight, expected[i].weight, 1.0e-6f);
            EXPECT_EQ (shifts[i].quality, expected[i].quality);
        }
    }

    AmbientMoodProfile majorScaleWithoutQualities()
    {
        AmbientMoodProfile profile;
        profile.scaleIntervals = { 0, 2, 4, 5, 7, 9, 11 };
        return profile;
    }

    TEST (ChordColour, PitchClassesWrapAndKeepFirstOccurrence)
    {
        EXPECT_EQ (Mood::chordPitchClasses (11, ""), (std::vector<int> { 11, 3, 6 }));
        EXPECT_EQ (Mood::chordPitchClasses (-1, "maj"), (std::vector<int> { 11, 3, 6 }));
        // Order follows the formula, not pitch: the ninth is 14 semitones up, so from root 2 it
        // gives 16, which wraps to 4 and stays last.
        EXPECT_EQ (Mood::chordPitchClasses (2, "m(add9)"), (std::vector<int> { 2, 5, 9, 4 }));
        EXPECT_EQ (Mood::chordPitchClasses (0, "7alt"), (std::vector<int> { 0, 4, 10, 1, 8 }));
        EXPECT_TRUE (Mood::chordPitchClasses (0, "nonsense").empty());
        EXPECT_TRUE (Mood::chordPitchClasses (0, "MAJ7").empty()); // lookups are case-sensitive
    }

    TEST (ChordColour, ShiftsFromMajorAndMinorChordsInTheMajorScale)
    {
        // Without mood qualities every shift falls back to the plain seventh chord of its mode.
        const auto profile = majorScaleWithoutQualities();

        expectShifts (Mood::neoRiemannianShifts (profile, 0, ""),
                      { { 4, 1.0f, "maj7" }, { 8, 1.5f, "maj7" }, { 9, 0.8f, "maj7" }, { 3, 1.2f, "maj7" }, { 8, 0.9f, "m7" } });

        // A minor source mirrors the root moves of a major one: C major goes up 4 to 4, A minor
        // goes down 4 from 9 to 5.
        expectShifts (Mood::neoRiemannianShifts (profile, 9, "m"),
                      { { 5, 1.0f, "m7" }, { 1, 1.5f, "m7" }, { 0, 0.16f, "m7" }, { 6, 1.2f, "m7" }, { 1, 0.9f, "maj7" } });
    }

    TEST (ChordColour, ChordsWithoutAClearMinorThirdShiftAsMajor)
    {
        const auto profile = majorScaleWithoutQualities();
        const auto asMajor = Mood::neoRiemannianShifts (profile, 0, "");

        // 7#9 holds both thirds, 3 and 4 semitones above the root, and still counts as major. Root
        // 12 must fold to 0 for the roots to match.
        for (const auto* quality : { "sus4", "sus2", "5", "nonsense", "7#9" })
        {
            const auto shifts = Mood::neoRiemannianShifts (profile, 12, quality);
            ASSERT_EQ (shifts.size(), asMajor.size()) << quality;

            for (size_t i = 0; i < shifts.size(); ++i)
                EXPECT_EQ (shifts[i].root, asMajor[i].root) << quality;
        }
    }

    TEST (ChordColour, ShiftQualityKeepsMostSourceNotes)
    {
        auto profile = majorScaleWithoutQualities();
        profile.qualitiesByDegree = { { 0, { "7", "maj7" } }, { 1, { "m7b5", "m7" } }, { 4, { "sus4" } } };

        const auto shifts = Mood::neoRiemannianShifts (profile, 0, "");

        // "7" shares as much of C major as "maj7" does but pays for its minor seventh.
        EXPECT_EQ (shifts[0].quality, "maj7");
        // A flat fifth without a perfect fifth is never offered, so "m7" wins on the minor target.
        EXPECT_EQ (shifts[4].quality, "m7");

        // None of these can colour a shift: sus4 has no third and the other two have only a flat
        // fifth.
        profile.qualitiesByDegree = { { 0, { "sus4", "m7b5", "dim7" } } };

        for (const auto& shift : Mood::neoRiemannianShifts (profile, 0, ""))
            EXPECT_TRUE (shift.quality == "maj7" || shift.quality == "m7") << shift.quality;
    }

    TEST (ChordColour, SharedFractionUsesTheSmallerSet)
    {
        // One shared note, 7, over the smaller size of 3 gives 1/3. An empty set yields 0 instead
        // of a division by zero.
        EXPECT_FLOAT_EQ (Mood::sharedFraction ({ 0, 4, 7 }, { 7, 11, 2, 5 }), 1.0f / 3.0f);
        EXPECT_FLOAT_EQ (Mood::sharedFraction ({ 0, 4 }, { 0, 4, 7 }), 1.0f);
        EXPECT_EQ (Mood::sharedFraction ({}, { 0 }), 0.0f);
        EXPECT_EQ (Mood::sharedFraction ({ 0 }, {}), 0.0f);
    }
}
