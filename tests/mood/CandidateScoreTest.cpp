#include "PlannedChords.h"

#include "mood/MoodGeneratorInternals.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    ChordData voiced (std::vector<int> notes)
    {
        ChordData parsed;
        parsed.voicedNotes = std::move (notes);
        return parsed;
    }

    AmbientMoodProfile tonicDominantMood()
    {
        AmbientMoodProfile profile;
        profile.scaleIntervals = { 0, 2, 4, 5, 7, 9, 11 };
        profile.degreeTransitions = { { 0, { 4 } }, { 4, { 0 } } };
        return profile;
    }

    // C to G7 and back: each pair adds ln (1.02) and 1 - 2|1/3 - 1/2|; two distinct degrees of
    // two chords add 2; G7 leading home adds 2 x 1.0:
    //   3 x 2 ln (1.02) / 2 + 1.5 x (4/3) / 2 + 2 + 2 = 5.05941
    // Voicings C4 E4 G4 and B3 D4 F4 G4 move 2 + 1 + 1 + 0 = 4 each way over 3 notes with a still
    // top voice: 0.8 x 2/2 - 0.25 x 8/6 = 0.46667 more; the roots move by fourths, no bass term.
    TEST (CandidateScore, HandWorkedLoop)
    {
        const std::vector<PlannedChord> plan { plannedChord (0, 0, ""), plannedChord (4, 7, "7") };
        const auto profile = tonicDominantMood();

        EXPECT_NEAR (Mood::scoreCandidate (plan, {}, profile, {}), 5.05941f, 1.0e-4f);

        const std::vector<ChordData> parsed { voiced ({ 60, 64, 67 }), voiced ({ 59, 62, 65, 67 }) };
        EXPECT_NEAR (Mood::scoreCandidate (plan, parsed, profile, {}), 5.52607f, 1.0e-4f);

        // A parse that does not match the plan chord for chord has no voice-leading term.
        EXPECT_NEAR (Mood::scoreCandidate (plan, { parsed[0] }, profile, {}), 5.05941f, 1.0e-4f);

        EXPECT_EQ (Mood::scoreCandidate ({}, {}, profile, {}), std::numeric_limits<float>::lowest());
    }

    TEST (CandidateScore, RecentPlansCostByResemblance)
    {
        const std::vector<PlannedChord> plan { plannedChord (0, 0, ""), plannedChord (4, 7, "7"), plannedChord (0, 0, ""), plannedChord (4, 7, "7") };
        const auto profile = tonicDominantMood();
        const auto fresh = Mood::scoreCandidate (plan, {}, profile, {});
        const auto signature = Mood::planSignature (plan);

        EXPECT_NEAR (fresh - Mood::scoreCandidate (plan, {}, profile, { signature, signature }), 8.0f, 1.0e-4f);

        // Two of four places agree with a three-chord plan: 2 x 2 / 4.
        EXPECT_NEAR (fresh - Mood::scoreCandidate (plan, {}, profile, { { 0, 4, 5 } }), 1.0f, 1.0e-4f);
    }

    // Exact ties between candidates must break the same way everywhere, so every remembered
    // plan is taken off the score on its own, oldest first, never summed first.
    TEST (CandidateScore, EachRememberedPlanIsSubtractedInTurnOldestFirst)
    {
        const std::vector<PlannedChord> plan { plannedChord (0, 0, ""), plannedChord (4, 7, "7"), plannedChord (5, 9, "m") };
        const auto profile = tonicDominantMood();
        const auto fresh = Mood::scoreCandidate (plan, {}, profile, {});
        // One place of three agrees, then one of four.
        const std::vector<Mood::PlanSignature> history { { 0 }, { 0, 9, 9, 9 } };
        const std::vector<float> penalties { 2.0f * 1.0f / 3.0f, 2.0f * 1.0f / 4.0f };

        auto inTurn = fresh;
        auto summed = 0.0f;

        for (const auto penalty : penalties)
        {
            inTurn -= penalty;
            summed += penalty;
        }

        ASSERT_NE (inTurn, fresh - summed) << "the example must tell the two orders apart";
        EXPECT_EQ (Mood::scoreCandidate (plan, {}, profile, history), inTurn);
    }

    TEST (CandidateScore, HistoryKeepsTheSixNewestPlans)
    {
        std::vector<Mood::PlanSignature> history;

        for (int i = 0; i < 7; ++i)
            Mood::rememberSignature (history, { i });

        ASSERT_EQ (history.size(), 6u);
        EXPECT_EQ (history.front(), Mood::PlanSignature { 1 });
        EXPECT_EQ (history.back(), Mood::PlanSignature { 6 });
    }

    TEST (CandidateScore, StaticEchoingAndCadencePlans)
    {
        const auto profile = tonicDominantMood();

        // C G C G: 3 x 4 ln (1.02) / 4 + 1.5 x (8/3) / 4 + 2 x 2/4 + 2 x 1.0, then -1.5 for using
        // only two degrees over four chords.
        std::vector<PlannedChord> alternating { plannedChord (0, 0, ""), plannedChord (4, 7, ""), plannedChord (0, 0, ""), plannedChord (4, 7, "") };
        EXPECT_NEAR (Mood::scoreCandidate (alternating, {}, profile, {}), 2.55941f, 1.0e-4f);

        // As two segments ending on the same root it loses one more.
        auto echoing = alternating;
        echoing[2].segment = echoing[3].segment = 1;
        EXPECT_NEAR (Mood::scoreCandidate (echoing, {}, profile, {}), 1.55941f, 1.0e-4f);

        // A cadence chord at the end: the pairs into and out of it weigh 0.5 and 0.8, its ending
        // 0.7, and its signature entry 107 makes three distinct values:
        //   3 x (2 ln (1.02) + ln (0.52) + ln (0.82)) / 4 + 1.0 + 2 x 3/4 + 2 x 0.7
        auto cadence = alternating;
        cadence.back().fromCadence = true;
        EXPECT_NEAR (Mood::scoreCandidate (cadence, {}, profile, {}), 3.29042f, 1.0e-4f);
    }
}
