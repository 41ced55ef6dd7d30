/*
 * Checks the text written for chord plans and the bar counts suggested for moods. The rendering
 * test builds PlannedChord values by hand and compares whole strings. One table of chord lengths
 * runs twice, once plainly and once under a Turkish host. The last two tests cover the choice of a
 * bar count, first by mood name and then from bare target values.
 */
#include "HostLocale.h"
#include "mood/AmbientGenerator.h"
#include "mood/MoodGeneratorInternals.h"

#include <gtest/gtest.h>

namespace
{
    TEST (PlanText, TokensCarryRootQualityBassMarkerAndLength)
    {
        PlannedChord tonic;
        tonic.quality = "maj9";
        tonic.length = 2.0f;

        PlannedChord suspended;
        suspended.rootOffset = 7;
        suspended.quality = "sus4";
        suspended.bassNote = "B";
        suspended.length = 1.0f;

        PlannedChord secondary;
        secondary.rootOffset = 2;
        secondary.quality = "9";
        secondary.surprise = secondaryDominant;
        secondary.length = 0.5f;

        PlannedChord plainMajor;
        plainMajor.rootOffset = 10;
        plainMajor.surprise = chromaticMediant;
        plainMajor.length = 4.0f;

        // A root is key plus offset, wrapped at 12: 2 + 7 = 9 gives A, and in the next check 5 +
        // 10 = 15 wraps to 3, D#. The bass name is written as given, without transposing.
        EXPECT_EQ (Mood::renderPlan ({ tonic, suspended, secondary }, 2), "Dmaj9:2 Asus4/B:1 E9{V/V}:0.5");
        EXPECT_EQ (Mood::renderPlan ({ plainMajor }, 5), "D#{CM}:4");
        EXPECT_EQ (Mood::renderPlan ({}, 0), "");
    }

    using PlanTextInATurkishHost = InATurkishHostAlsoForStreams<>;

    /** Lengths are written into progressions, which are read back and saved. */
    void expectLengthsWholeOrTwoDecimals()
    {
        // The result matches rounding to two decimals first and dropping trailing zeros
        // afterwards: 1.996 becomes 2.00, then 2.
        const struct
        {
            float bars;
            const char* text;
        } cases[] = {
            { 2.0f, "2" },
            { 16.0f, "16" },
            { 4.0f / 3.0f, "1.33" },
            { 2.0f / 3.0f, "0.67" },
            { 1.996f, "2" },
            { 1.9995f, "2" },
            { 0.25f, "0.25" },
            { 0.5f, "0.5" },
            { 0.75f, "0.75" },
            { 1.5f, "1.5" },
            { 2.1f, "2.1" },
            { 2.125f, "2.12" }, // an exact half rounds to even
            { 0.53125f, "0.53" },
            { 4.25f, "4.25" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (Mood::lengthText (c.bars), c.text) << c.bars;
    }

    TEST (PlanText, LengthsAreWholeOrTwoDecimals)
    {
        expectLengthsWholeOrTwoDecimals();
    }

    // Turkish formatting uses a decimal comma; running the same table shows that the text keeps
    // its point.
    TEST_F (PlanTextInATurkishHost, LengthsAreWholeOrTwoDecimals)
    {
        expectLengthsWholeOrTwoDecimals();
    }

    TEST (PlanText, SuggestedBarsFollowTheMoodsChordLengths)
    {
        const AmbientGenerator engine { 1u };
        const std::map<juce::String, int> expected {
            { "Aurora", 16 },
            { "Desert", 32 },
            { "Ember", 32 },
            { "Fog", 48 },
            { "Forest", 16 },
            { "Glass", 48 },
            { "Meadow", 16 },
            { "Night", 32 },
            { "Noir", 48 },
            { "Rust", 48 },
            { "Sands", 24 },
            { "Smoke", 16 },
            { "Space", 32 },
            { "Tribal", 12 },
            { "Velvet", 12 },
            { "Water", 16 },
        };

        for (const auto& [mood, bars] : expected)
            EXPECT_EQ (engine.getSuggestedBars (mood), bars) << mood;

        // Names are matched by exact case, and one that is not found gets 16.
        EXPECT_EQ (engine.getSuggestedBars ("Unknown"), 16);
        EXPECT_EQ (engine.getSuggestedBars ("aurora"), 16);
    }

    TEST (PlanText, SuggestedBarsTiesFavourSixteenThenTheShorter)
    {
        // 10 lies 2 away from both 8 and 12 and takes the shorter; 14 lies 2 away from 12 and 16
        // and takes 16. Targets past either end stay at 4 or 64.
        const struct
        {
            float target;
            int bars;
        } cases[] = {
            { 10.0f, 8 },
            { 14.0f, 16 },
            { 20.0f, 16 },
            { 40.0f, 32 },
            { 56.0f, 48 },
            { 21.33f, 24 },
            { 0.0f, 4 },
            { 6.0f, 4 },
            { 100.0f, 64 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (Mood::nearestSuggestedBars (c.target), c.bars) << c.target;
    }
}
