#include "PlannedChords.h"
#include "ScriptedRandom.h"

#include <gtest/gtest.h>

namespace
{
    constexpr HarmonicSurpriseSettings kAll { true, true, true, false };
    constexpr HarmonicSurpriseSettings kDominants { true, true, false, false };

    AmbientMoodProfile majorMood (std::vector<juce::String> tonicQualities)
    {
        AmbientMoodProfile profile;
        profile.scaleIntervals = { 0, 2, 4, 5, 7, 9, 11 };
        profile.qualitiesByDegree = { { 0, std::move (tonicQualities) }, { 4, { "m7" } } };
        return profile;
    }

    // A tonic, F, G and A in one segment with every surprise on.
    //   {V/V}: chord 1 comes before the dominant G: it becomes D with a drawn dominant ("9", "13":
    //          odd output -> "13"); G is then spoken for.
    //   {TT}:  the last chord leads into the opening tonic: it becomes C# ("9", even output).
    //   {CM}:  no second segment and no free chord left, so the first chord without a surprise, G,
    //          takes the heaviest-first shift at u = 0: LP to B, "maj7" (keeps G7's B; "9" and
    //          "13" carry a minor seventh).
    TEST (HarmonicSurprises, AllThreeOnAFourChordPlan)
    {
        std::vector<PlannedChord> plan { plannedChord (0, 0, "maj7"), plannedChord (3, 5, "maj7"), plannedChord (4, 7, "7"), plannedChord (5, 9, "m7") };
        plan[1].bassNote = "E";
        plan[1].bassOffset = 4;

        ScriptedRandom random ({ 1u, 2u, 0u });
        Mood::applyHarmonicSurprises (plan, majorMood ({ "maj7", "9", "13" }), kAll, random);
        EXPECT_TRUE (random.allConsumed());

        EXPECT_EQ (Mood::renderPlan (plan, 2), "Dmaj7:1 E13{V/V}:1 C#maj7{CM}:1 D#9{TT}:1");
        EXPECT_EQ (plan[1].degree, -1);
        EXPECT_TRUE (plan[1].bassNote.isEmpty());
        EXPECT_EQ (plan[0].surprise, noSurprise);
    }

    TEST (HarmonicSurprises, TargetsInATwoSegmentPlan)
    {
        // No dominant anywhere: {V/V} takes the end of the first segment; {CM} the middle of the
        // second without its ends (positions 5 and 6 tie, the lower wins); {TT} the last chord.
        std::vector<PlannedChord> plan;

        for (int segment = 0; segment < 2; ++segment)
            for (auto degree : { 0, 3, 5, 3 })
                plan.push_back (plannedChord (degree, std::vector<int> { 0, 2, 4, 5, 7, 9, 11 }[(size_t) degree], "", segment));

        ScriptedRandom random ({ 0u });
        Mood::applyHarmonicSurprises (plan, majorMood ({}), kAll, random);
        EXPECT_TRUE (random.allConsumed());

        std::vector<int> surprises;

        for (const auto& planned : plan)
            surprises.push_back (planned.surprise);

        EXPECT_EQ (surprises, (std::vector<int> { 0, 0, 0, 1, 0, 3, 0, 2 }));
        EXPECT_EQ (plan[3].quality, "7"); // the mood has no dominant quality
        EXPECT_EQ (plan[7].quality, "7");
    }

    TEST (HarmonicSurprises, SmallPlansAndSingleDominants)
    {
        // Two chords: {V/V} takes chord 1 through the fallbacks and {TT} finds nothing left.
        std::vector<PlannedChord> pair { plannedChord (0, 0, ""), plannedChord (4, 7, "m7") };
        ScriptedRandom noDraws ({});
        Mood::applyHarmonicSurprises (pair, majorMood ({ "maj7", "9" }), kDominants, noDraws);

        EXPECT_EQ (pair[0].surprise, noSurprise);
        EXPECT_EQ (pair[1].surprise, secondaryDominant);
        EXPECT_EQ (pair[1].rootOffset, 2);
        EXPECT_EQ (pair[1].quality, "9"); // the only dominant: no draw
        EXPECT_EQ (noDraws.consumed(), 0u);

        // The opening chord is never a target.
        std::vector<PlannedChord> single { plannedChord (0, 0, "maj7") };
        Mood::applyHarmonicSurprises (single, majorMood ({ "7" }), kAll, noDraws);
        EXPECT_EQ (single[0].surprise, noSurprise);
        EXPECT_EQ (single[0].quality, "maj7");

        // Nothing switched on: nothing changes and nothing is drawn.
        std::vector<PlannedChord> untouched { plannedChord (0, 0, ""), plannedChord (3, 5, ""), plannedChord (4, 7, "") };
        Mood::applyHarmonicSurprises (untouched, majorMood ({ "7", "9" }), {}, noDraws);

        for (const auto& planned : untouched)
            EXPECT_EQ (planned.surprise, noSurprise);

        EXPECT_EQ (noDraws.consumed(), 0u);
    }

    TEST (HarmonicSurprises, CadenceChordsAreNotFreeButTheTritoneMayStillTakeThem)
    {
        // The dominant G ends a cadence: {V/V} skips the cadence chord before it and, with the
        // end of the first segment taken by the cadence, falls back to the free chord nearest
        // the middle; {TT} searches by surprises only, so the cadence chord leading home is its.
        std::vector<PlannedChord> plan { plannedChord (0, 0, ""), plannedChord (1, 2, "m7"), plannedChord (3, 5, ""), plannedChord (-1, 10, "9"), plannedChord (4, 7, "7") };
        plan[3].fromCadence = true;
        plan[4].fromCadence = true;

        ScriptedRandom noDraws ({});
        Mood::applyHarmonicSurprises (plan, majorMood ({}), kDominants, noDraws);

        EXPECT_EQ (plan[2].surprise, secondaryDominant);
        EXPECT_EQ (plan[4].surprise, tritoneSubstitution);
        EXPECT_FALSE (plan[4].fromCadence);
        EXPECT_EQ (plan[3].surprise, noSurprise);
    }
}
