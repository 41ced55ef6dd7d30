#include "ScriptedRandom.h"

#include "../TestSeed.h"
#include "mood/AmbientGenerator.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
    std::uint32_t unit (double u) { return ScriptedRandom::outputForUnit (u); }

    struct ExpectedChord
    {
        int degree;
        int rootOffset;
        const char* quality;
        int segment;
        bool fromCadence;
    };

    void expectPlan (const std::vector<PlannedChord>& plan, const std::vector<ExpectedChord>& expected)
    {
        ASSERT_EQ (plan.size(), expected.size());

        for (size_t i = 0; i < expected.size(); ++i)
        {
            SCOPED_TRACE ("chord " + std::to_string (i));
            EXPECT_EQ (plan[i].degree, expected[i].degree);
            EXPECT_EQ (plan[i].rootOffset, expected[i].rootOffset);
            EXPECT_EQ (plan[i].quality, expected[i].quality);
            EXPECT_EQ (plan[i].segment, expected[i].segment);
            EXPECT_EQ (plan[i].fromCadence, expected[i].fromCadence);
        }
    }

    float segmentLength (const std::vector<PlannedChord>& plan, int segment)
    {
        auto sum = 0.0f;

        for (const auto& chord : plan)
            if (chord.segment == segment)
                sum += chord.length;

        return sum;
    }

    TEST (SegmentSplitting, WholeLengthsSplitByPowersOfTwo)
    {
        const struct
        {
            float length;
            std::vector<float> pieces;
        } cases[] = {
            { 3.0f, { 1.0f, 1.0f, 1.0f } },
            { 6.0f, { 2.0f, 2.0f, 2.0f } },
            { 12.0f, { 4.0f, 4.0f, 4.0f } },
            { 48.0f, { 16.0f, 16.0f, 16.0f } },
            { 4.0f, { 2.0f, 2.0f } },
            { 5.0f, { 4.0f, 1.0f } },
            { 7.0f, { 4.0f, 3.0f } },
            { 9.0f, { 8.0f, 1.0f } },
            { 10.0f, { 8.0f, 2.0f } },
            { 16.0f, { 8.0f, 8.0f } },
            { 20.0f, { 16.0f, 4.0f } },
            { 2.0f, { 1.0f, 1.0f } }, // below 3: halves
            { 1.5f, { 0.75f, 0.75f } },
            { 4.5f, { 2.25f, 2.25f } }, // not whole
        };

        for (const auto& c : cases)
            EXPECT_EQ (Mood::splitSegment (c.length), c.pieces) << c.length;
    }

    TEST (SegmentSplitting, SectionsOfEightBarsOrMorePlayAsTwoSegments)
    {
        AmbientMoodProfile profile;
        profile.scaleIntervals = { 0, 2, 4, 5, 7, 9, 11 };
        profile.chordLengths = { "1" };

        const struct
        {
            float bars;
            float first;
            float second;
        } cases[] = {
            { 9.0f, 5.0f, 4.0f },
            { 11.0f, 6.0f, 5.0f },
            { 8.5f, 4.25f, 4.25f },
            { 16.0f, 8.0f, 8.0f },
            { 7.0f, 7.0f, 0.0f },
        };

        std::mt19937 generator { 9u };
        Mood::MersenneSource random { generator };

        for (const auto& c : cases)
        {
            const auto plan = Mood::planProgression (profile, c.bars, 0, {}, random);
            EXPECT_FLOAT_EQ (segmentLength (plan, 0), c.first) << c.bars;
            EXPECT_FLOAT_EQ (segmentLength (plan, 1), c.second) << c.bars;
            EXPECT_EQ (plan.front().degree, 0);
        }
    }

    TEST (SegmentSplitting, AMoodWithoutLengthsStillGetsFourChords)
    {
        AmbientMoodProfile profile;
        profile.scaleIntervals = { 0, 2, 4, 5, 7, 9, 11 };

        // Walk: three weighted choices; qualities: none listed, so no draws.
        ScriptedRandom random ({ unit (0.5), unit (0.5), unit (0.5) });
        const auto plan = Mood::planProgression (profile, 4.0f, 0, {}, random);

        ASSERT_EQ (plan.size(), 4u);

        for (const auto& chord : plan)
            EXPECT_EQ (chord.length, 1.0f);

        EXPECT_TRUE (random.allConsumed());
    }

    TEST (SegmentSplitting, AnEmptyScalePlansTonicChords)
    {
        AmbientMoodProfile profile;
        std::mt19937 generator { 1u };
        Mood::MersenneSource random { generator };

        for (const auto& chord : Mood::planProgression (profile, 16.0f, 5, { false, false, false, true }, random))
        {
            EXPECT_EQ (chord.degree, 0);
            EXPECT_EQ (chord.rootOffset, 0);
            EXPECT_EQ (chord.bassOffset, -1);
        }
    }

    // One 4-bar segment of 1-bar chords (cut without draws), a template and a closing choice.
    //   u1 0.25  template test (< 0.5): the only template, no index draw -> degrees 0, 2, 1
    //   chord 3 closes the plan (ending 2), prev 1, before it 2:
    //     0: 0.7 x 1.0 x 1 x 0 = 0;  1: 0.06 x 0.7 x 0.05 x 0.7 = 0.00147;  2: 1.0 x 0.7 x 0.35 x 1.0 = 0.245
    //   u2 0.5   t = 0.1232 -> past degree 1 -> degree 2
    //   u3 0.75  chord 0 qualities "maj7", "6" both 1 (no previous notes): t = 1.5 -> "6"
    //   u4 0.75  chord 1 on G after C6 {0,4,7,9}: "sus4" {7,0,2} 2 x 2/3 + 1, "m7" {7,10,2,5} 2 x 1/4 + 1;
    //            t = 2.875 -> "m7"
    //   u5 0.5   chord 2: "7", the only choice, still draws
    //   chord 3 repeats degree 2 in segment 0: remembered "m7", no draw; no cadences, no slash basses
    TEST (ProgressionPlanner, TemplateAndClosingChoice)
    {
        AmbientMoodProfile profile;
        profile.scaleIntervals = { 0, 5, 7 };
        profile.chordLengths = { "1" };
        profile.degreeWeights = { 1.0f, 0.5f, 0.5f };
        profile.degreeTemplates = { { 0, 2, 1 } };
        profile.degreeTransitions = { { 0, { 1, 2 } }, { 1, { 2, 0 } }, { 2, { 0 } } };
        profile.qualitiesByDegree = { { 0, { "maj7", "6" } }, { 1, { "7" } }, { 2, { "sus4", "m7" } } };

        ScriptedRandom random ({ unit (0.25), unit (0.5), unit (0.75), unit (0.75), unit (0.5) });
        const auto plan = Mood::planProgression (profile, 4.0f, 0, {}, random);

        expectPlan (plan, { { 0, 0, "6", 0, false }, { 2, 7, "m7", 0, false }, { 1, 5, "7", 0, false }, { 2, 7, "m7", 0, false } });
        EXPECT_TRUE (random.allConsumed());
        EXPECT_EQ (Mood::renderPlan (plan, 0), "C6:1 Gm7:1 F7:1 Gm7:1");
    }

    // Two 4-bar segments of 1-bar chords in the major scale, degrees 0, 3 and 4 weighing 1.
    //   u1 0.5   segment 1 copies segment 0's rhythm (< 0.65); no templates
    //   u2 0.5   repeat flag on (< 0.7)
    //   segment 0: chord 0 tonic;
    //   u3 0.5   chord 1 after 0: 0 0.003, 3 1.0, 4 0.7; t = 0.8515 -> 3
    //   u4 0.5   chord 2 after 3 (0 two back): 0 0.245, 3 0.003, 4 1.0; t = 0.624 -> 4
    //   u5 0.5   chord 3 ends the segment (ending 1): 0 0, 3 0.7 x 0.35 x 1.1, 4 0.06 x 0.05 x 1.4 -> 3
    //   segment 1: chord 4 tonic, chord 5 repeats degree 3;
    //   u6 0.25  chord 6 is second to last of four: vary (< 0.5) instead of repeating 4
    //   u7 0.1   after 3 (0 two back): 0 0.245, 3 0.003, 4 1.0; t = 0.1248 -> 0
    //   u8 0.5   chord 7 closes the plan (ending 2) after 0 (3 two back): 3 0.245, 4 0.7 -> 4
    //   qualities: u9 chord 0 "maj7"; u10 chord 1 on F after Cmaj7: "maj7" 2.0, "6" 1.5, t = 1.75 -> "maj7";
    //   u11 chord 2 "7"; chord 3 remembered, no draw;
    //   u12 0.9  chord 4 keeps "maj7";  u13 0.1 chord 5 re-chooses: "maj7" 2.0 x 0.25, "6" 1.5;
    //   u14 0.5  t = 1.0 -> "6";  u15 0.9, u16 0.9 chords 6 and 7 keep theirs
    //   u17 0.2  cadence (< 0.3), one pattern: no index draw; it rewrites the last chord to (10, "9")
    TEST (ProgressionPlanner, RepeatedSegmentWithVariationAndCadence)
    {
        AmbientMoodProfile profile;
        profile.scaleIntervals = { 0, 2, 4, 5, 7, 9, 11 };
        profile.chordLengths = { "1" };
        profile.selectableDegrees = { 0, 3, 4 };
        profile.degreeWeights = { 1.0f, 0.5f, 0.5f, 1.0f, 1.0f, 0.5f, 0.5f };
        profile.degreeTransitions = { { 0, { 3, 4 } }, { 3, { 4, 0 } }, { 4, { 0, 3 } } };
        profile.qualitiesByDegree = { { 0, { "maj7" } }, { 3, { "maj7", "6" } }, { 4, { "7" } } };
        profile.cadencePatterns = { { { 10, "9" } } };

        ScriptedRandom random ({ unit (0.5), unit (0.5), unit (0.5), unit (0.5), unit (0.5), unit (0.25), unit (0.1), unit (0.5), unit (0.5), unit (0.5), unit (0.5), unit (0.9), unit (0.1), unit (0.5), unit (0.9), unit (0.9), unit (0.2) });
        const auto plan = Mood::planProgression (profile, 8.0f, 0, {}, random);

        expectPlan (plan, { { 0, 0, "maj7", 0, false }, { 3, 5, "maj7", 0, false }, { 4, 7, "7", 0, false }, { 3, 5, "maj7", 0, false }, { 0, 0, "maj7", 1, false }, { 3, 5, "6", 1, false }, { 0, 0, "maj7", 1, false }, { -1, 10, "9", 1, true } });
        EXPECT_TRUE (random.allConsumed());
        EXPECT_EQ (Mood::planSignature (plan), (Mood::PlanSignature { 0, 3, 4, 3, 0, 3, 0, 110 }));
    }

    // One 4-bar segment in D major, degrees 0, 3 and 6 weighing 1, bass style 2 (steps free).
    //   u1 0.5 -> 3, u2 0.5 -> 6, u3 0.5 -> 6 (closing); u4..u6 the single qualities "", "maj7", "m7b5";
    //   u7 0.2 cadence: the last chord becomes (7, "7sus4"), degree 4.
    //   Bass options (pitch classes, key 2), one jitter draw each, the single ones included:
    //     D: {2}   Gmaj7: {7, 2 at 0.5 (rule), 11 at 0.9 (third)}   C#m7b5: {1, 9 at 0.5 (rule), 4 at 0.9}   A7sus4: {9}
    //   Motion costs: same bass 0.6, steps 0, thirds 0.5, fourths 0.35, tritone 1.2.
    //   Without jitter the cheapest loop is D Gmaj7 C#m7b5/A A7sus4: 0.35 + (0 + 0.5) + 0.6 + 0.35 = 1.8,
    //   against 1.95 for D Gmaj7/D C#m7b5 A7sus4: (0.6 + 0.5) + 0 + 0.5 + 0.35, and 2.4 through the roots.
    //   Jitter 0.25 on the A bass makes the first loop 2.05, so the second wins.
    TEST (ProgressionPlanner, SlashBassesFollowTheCheapestLoop)
    {
        AmbientMoodProfile profile;
        profile.scaleIntervals = { 0, 2, 4, 5, 7, 9, 11 };
        profile.chordLengths = { "1" };
        profile.selectableDegrees = { 0, 3, 6 };
        profile.degreeWeights = { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
        profile.degreeTransitions = { { 0, { 3 } }, { 3, { 6 } }, { 6, { 0 } } };
        profile.qualitiesByDegree = { { 0, { "" } }, { 3, { "maj7" } }, { 6, { "m7b5" } } };
        profile.slashBassRules = { { 3, { { 0, 0.5f } } }, { 6, { { 4, 0.5f } } } };
        profile.cadenceMode = 2;
        profile.cadencePatterns = { { { 7, "7sus4" } } };

        const HarmonicSurpriseSettings slashChords { false, false, false, true };
        const std::vector<std::uint32_t> plannedDraws { unit (0.5), unit (0.5), unit (0.5), unit (0.5), unit (0.5), unit (0.5), unit (0.2) };

        const auto planWithJitter = [&] (std::uint32_t jitterOnTheABass)
        {
            auto outputs = plannedDraws;
            outputs.insert (outputs.end(), { 0u, 0u, 0u, 0u, 0u, jitterOnTheABass, 0u, 0u });
            ScriptedRandom random (outputs);
            auto plan = Mood::planProgression (profile, 4.0f, 2, slashChords, random);
            EXPECT_TRUE (random.allConsumed());
            return plan;
        };

        const auto plain = planWithJitter (0u);
        EXPECT_EQ (Mood::renderPlan (plain, 2), "D:1 Gmaj7:1 C#m7b5/A:1 A7sus4:1");
        EXPECT_EQ (plain[2].bassOffset, 7);
        EXPECT_EQ (plain[1].bassOffset, -1);
        EXPECT_TRUE (plain[3].fromCadence);
        EXPECT_EQ (plain[3].degree, 4);

        const auto jittered = planWithJitter (0xFFFFFFFFu);
        EXPECT_EQ (Mood::renderPlan (jittered, 2), "D:1 Gmaj7/D:1 C#m7b5:1 A7sus4:1");
        EXPECT_EQ (jittered[1].bassNote, "D");
        EXPECT_EQ (jittered[1].bassOffset, 0);
        EXPECT_EQ (jittered[2].bassOffset, -1);
    }

    TEST (ProgressionPlanner, SegmentsStartOnTheTonicAndNeverEndOnIt)
    {
        const auto seed = TestSeed::randomSeed();
        std::mt19937 generator { seed };
        Mood::MersenneSource random { generator };
        const AmbientGenerator engine { 1u };

        for (const auto& [name, mood] : engine.getProfiles())
        {
            for (auto bars : { 4.0f, 9.0f, 16.0f })
            {
                const auto plan = Mood::planProgression (mood, bars, 0, { false, false, false, true }, random);
                ASSERT_FALSE (plan.empty());
                EXPECT_EQ (plan.front().bassOffset, -1) << name;

                for (size_t i = 0; i < plan.size(); ++i)
                {
                    const auto startsSegment = i == 0 || plan[i - 1].segment != plan[i].segment;
                    const auto endsSegment = i + 1 == plan.size() || plan[i + 1].segment != plan[i].segment;

                    if (startsSegment && ! endsSegment)
                    {
                        EXPECT_EQ (plan[i].degree, 0) << name << " chord " << i;
                    }

                    if (endsSegment && ! plan[i].fromCadence)
                    {
                        EXPECT_NE (plan[i].degree, 0) << name << " chord " << i;
                    }
                }
            }
        }
    }
}
