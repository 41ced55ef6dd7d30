/*
 * Pins down how rankChordCandidates scores and orders chord suggestions, and what the generic
 * profile holds when no mood has the scale. The ranking tests fill a context with a scale and
 * optional neighbouring chords, run it through one shared engine and check the ordered result.
 * Scale chords are kept up to maxCandidates, then up to two chords from outside the scale are
 * slotted in without counting against that limit. The generic profile tests at the end cover the
 * weights and qualities that such a ranking starts from.
 */
#include "mood/AmbientGenerator.h"
#include "mood/MoodGeneratorInternals.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    using Context = AmbientGenerator::ChordSuggestionContext;
    using Candidate = AmbientGenerator::RankedChordCandidate;

    // A harmonic-minor-like scale that no mood uses, so the generic profile serves it.
    const std::vector<int> kUnclaimedScale { 0, 2, 3, 5, 7, 8, 11 };
    const std::vector<int> kMajorScale { 0, 2, 4, 5, 7, 9, 11 };

    // Built once on first use and then shared; the const reference lets the tests rank but not
    // reconfigure it.
    const AmbientGenerator& engine()
    {
        static const AmbientGenerator generator { 7u };
        return generator;
    }

    // One expected candidate. Degree -1 marks a chord from outside the scale, whose score and
    // common tones stay 0.
    struct Row
    {
        int degree;
        int rootOffset;
        const char* quality;
        int reason;
        // The larger of the note counts shared with the previous and the next chord;
        // sharesMoreWithNext tells which side won. C m(maj7) holds 2 notes of G7 but 3 of Cm, so
        // its row says 3 and true.
        int commonTones;
        bool sharesMoreWithNext;
        float score;
    };

    void expectRanking (const std::vector<Candidate>& ranked, const std::vector<Row>& expected)
    {
        ASSERT_EQ (ranked.size(), expected.size());

        for (size_t i = 0; i < expected.size(); ++i)
        {
            SCOPED_TRACE ("position " + std::to_string (i));
            EXPECT_EQ (ranked[i].degree, expected[i].degree);
            EXPECT_EQ (ranked[i].rootOffset, expected[i].rootOffset);
            EXPECT_EQ (ranked[i].quality, expected[i].quality);
            EXPECT_EQ (ranked[i].reason, expected[i].reason);
            EXPECT_EQ (ranked[i].commonTones, expected[i].commonTones);
            EXPECT_EQ (ranked[i].sharesMoreWithNext, expected[i].sharesMoreWithNext);
            EXPECT_NEAR (ranked[i].score, expected[i].score, 0.01f);
        }
    }

    // G7 moving to C minor. recentDegrees runs from oldest to newest, so its last entry, 4, is the
    // previous chord's own degree: that scale step lies 7 semitones up.
    Context dominantIntoMinorTonic()
    {
        Context context;
        context.scaleIntervals = kUnclaimedScale;
        context.previousRoot = 7;
        context.previousQuality = "7";
        context.nextRoot = 0;
        context.nextQuality = "m";
        context.recentDegrees = { 0, 4 };
        context.maxCandidates = 7;
        return context;
    }

    TEST (ContextualRanking, DominantIntoMinorTonic)
    {
        // The list is not sorted by score throughout: the scale chords fall from 175.42 to 39.23,
        // while the two outside chords sit at positions 3 and 4 with a score of 0.
        expectRanking (engine().rankChordCandidates (dominantIntoMinorTonic()),
                       { { 2, 3, "maj7#5", 2, 3, false, 175.42f },
                         { 0, 0, "m(maj7)", 4, 3, true, 139.1f },
                         { 5, 8, "maj7", 5, 3, true, 134.25f },
                         { -1, 4, "maj7", 6, 0, false, 0.0f },
                         { -1, 10, "6", 7, 0, false, 0.0f },
                         { 6, 11, "dim7", 5, 3, false, 73.75f },
                         { 4, 7, "7", 2, 4, false, 54.33f },
                         { 3, 5, "m7", 5, 2, true, 43.32f },
                         { 1, 2, "m7b5", 5, 2, false, 39.23f } });
    }

    TEST (ContextualRanking, WithoutNeighboursScoresAreDegreeWeights)
    {
        Context context;
        context.scaleIntervals = kUnclaimedScale;

        // With no chord on either side, a score is ten times the degree's weight, so 1.0 gives 10.
        // Equal scores put the lower degree first: 3 before 4, and 1 before 2.
        expectRanking (engine().rankChordCandidates (context),
                       { { 0, 0, "m(maj7)", 1, 0, false, 10.0f },
                         { 3, 5, "m7", 0, 0, false, 9.0f },
                         { 4, 7, "7", 0, 0, false, 9.0f },
                         { 5, 8, "maj7", 0, 0, false, 8.0f },
                         { 1, 2, "m7b5", 0, 0, false, 7.0f },
                         { 2, 3, "maj7#5", 0, 0, false, 7.0f },
                         { 6, 11, "dim7", 0, 0, false, 4.0f } });
    }

    TEST (ContextualRanking, ExtrasGoAfterTheThirdKeptCandidate)
    {
        const struct
        {
            int maxCandidates;
            size_t size;
            // Position of the colour shift, with the borrowed cadence right after it. It is the
            // smaller of 3 and the kept count: 5 kept chords give 5 + 2 = 7 rows with the extras
            // at 3 and 4.
            size_t firstExtra;
        } cases[] = {
            { 5, 7, 3 },
            { 3, 5, 3 },
            { 2, 4, 2 }, // fewer than three kept: extras at the end
            { 1, 3, 1 },
        };

        for (const auto& c : cases)
        {
            auto context = dominantIntoMinorTonic();
            context.maxCandidates = c.maxCandidates;
            const auto ranked = engine().rankChordCandidates (context);

            ASSERT_EQ (ranked.size(), c.size) << c.maxCandidates;
            EXPECT_EQ (ranked[c.firstExtra].reason, AmbientGenerator::cinematicShift) << c.maxCandidates;
            EXPECT_EQ (ranked[c.firstExtra + 1].reason, AmbientGenerator::borrowedCadence) << c.maxCandidates;
        }
    }

    TEST (ContextualRanking, UnusableInputGivesNothing)
    {
        auto context = dominantIntoMinorTonic();
        context.moodName = "Aurora";
        // A limit of 0 also suppresses the two extras, although they do not count against the
        // limit otherwise.
        context.maxCandidates = 0;
        EXPECT_TRUE (engine().rankChordCandidates (context).empty());

        context.maxCandidates = 7;
        // The named mood has a scale of its own, but it does not stand in for a missing one.
        context.scaleIntervals.clear();
        EXPECT_TRUE (engine().rankChordCandidates (context).empty());
    }

    TEST (ContextualRanking, AMoodOfAnotherScaleGivesWayToOneSharingIt)
    {
        Context context;
        context.scaleIntervals = kMajorScale;
        context.previousRoot = 5;
        context.previousQuality = "maj7";
        context.recentDegrees = { 3 };

        auto aurora = context;
        aurora.moodName = "Aurora";
        auto space = context;
        space.moodName = "Space"; // Lydian, so the first major-scale mood by name serves

        // Both calls end up with Aurora's profile, so the scores must match exactly, without a
        // tolerance.
        const auto withAurora = engine().rankChordCandidates (aurora);
        const auto withSpace = engine().rankChordCandidates (space);
        ASSERT_EQ (withSpace.size(), withAurora.size());

        for (size_t i = 0; i < withAurora.size(); ++i)
        {
            EXPECT_EQ (withSpace[i].degree, withAurora[i].degree);
            EXPECT_EQ (withSpace[i].quality, withAurora[i].quality);
            EXPECT_EQ (withSpace[i].score, withAurora[i].score);
        }

        // Aurora's own qualities, not the generic profile's plain sevenths.
        const auto tonic = std::find_if (withAurora.begin(), withAurora.end(), [] (const Candidate& c)
                                         { return c.degree == 0; });
        ASSERT_NE (tonic, withAurora.end());
        EXPECT_TRUE (tonic->quality == "maj9" || tonic->quality == "add9" || tonic->quality == "maj7") << tonic->quality;
        EXPECT_EQ (withAurora.size(), 8u); // seven degrees and a colour shift; no cadence without a tonic next
    }

    TEST (ContextualRanking, RepeatsOfRecentDegreesArePenalised)
    {
        Context plain;
        plain.scaleIntervals = kUnclaimedScale;
        plain.previousRoot = 5; // degree 3
        plain.previousQuality = "m7";

        auto repeated = plain;
        // The newest degree comes last: 3 loses 24, and 4, one step further back, loses 12.
        repeated.recentDegrees = { 4, 3 };

        // The degree asked for must be in the ranking, since the result is dereferenced at once.
        // Extras carry -1, so they cannot be mistaken for it.
        const auto scoreOf = [] (const std::vector<Candidate>& ranked, int degree)
        {
            return std::find_if (ranked.begin(), ranked.end(), [degree] (const Candidate& c)
                                 { return c.degree == degree; })
                ->score;
        };

        const auto before = engine().rankChordCandidates (plain);
        const auto after = engine().rankChordCandidates (repeated);
        EXPECT_FLOAT_EQ (scoreOf (before, 3) - scoreOf (after, 3), 24.0f);
        EXPECT_FLOAT_EQ (scoreOf (before, 4) - scoreOf (after, 4), 12.0f);
        EXPECT_FLOAT_EQ (scoreOf (before, 0), scoreOf (after, 0));

        // The previous chord's own degree already lost 60 for standing still.
        Context alone;
        alone.scaleIntervals = kUnclaimedScale;
        // On its own, degree 3 scores 9. The previous chord is this very chord, so the full share
        // of notes earns 25, and the sum is 9 + 6 - 60 + 25 = -20.
        EXPECT_NEAR (scoreOf (before, 3), scoreOf (engine().rankChordCandidates (alone), 3) + 100.0f * 0.06f - 60.0f + 25.0f * 1.0f, 0.001f);
    }

    TEST (ContextualRanking, EveryReasonOccurs)
    {
        Context setsUpDominant;
        setsUpDominant.scaleIntervals = kMajorScale;
        setsUpDominant.nextRoot = 7;
        setsUpDominant.nextQuality = "7";

        Context lonely;
        lonely.scaleIntervals = kUnclaimedScale;

        std::set<int> reasons;

        // The dominant context yields reasons 2, 4, 5, 6 and 7 and the lonely one 0 and 1, so 3
        // has to come from setsUpDominant.
        for (const auto& context : { dominantIntoMinorTonic(), setsUpDominant, lonely })
            for (const auto& candidate : engine().rankChordCandidates (context))
                reasons.insert (candidate.reason);

        EXPECT_EQ (reasons, (std::set<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
    }

    TEST (GenericProfile, MajorScale)
    {
        const auto profile = Mood::makeGenericProfile (kMajorScale);
        EXPECT_EQ (profile.name, "Generic");
        // getSelectableDegrees reads an empty list as every degree of the scale.
        EXPECT_TRUE (profile.selectableDegrees.empty());

        const std::vector<juce::String> qualities { "maj7", "m7", "m7", "maj7", "7", "m7", "m7b5" };

        for (int degree = 0; degree < 7; ++degree)
            EXPECT_EQ (profile.qualitiesByDegree.at (degree), std::vector<juce::String> { qualities[(size_t) degree] }) << degree;

        const std::vector<float> weights { 1.0f, 0.7f, 0.5f, 0.9f, 0.9f, 0.8f, 0.4f };
        EXPECT_EQ (profile.degreeWeights, weights);

        // A list opens with the degree a perfect fourth up if the scale has it: from degree 2, at
        // 4 semitones, that is 9, degree 5. From degree 3, at 5 semitones, 10 is not in the scale,
        // so its list opens with 1.
        const std::map<int, std::vector<int>> transitions { { 0, { 3, 5, 1 } }, { 1, { 4, 6, 2 } }, { 2, { 5, 0, 3 } }, { 3, { 1, 4, 2 } }, { 4, { 0, 2, 5 } }, { 5, { 1, 3, 6 } }, { 6, { 2, 4, 0 } } };
        EXPECT_EQ (profile.degreeTransitions, transitions);

        ASSERT_EQ (profile.cadencePatterns.size(), 2u);
        EXPECT_EQ (profile.cadencePatterns[0].back().semitoneOffset, 10);
        EXPECT_EQ (profile.cadencePatterns[0].back().quality, "add9");
        EXPECT_EQ (profile.cadencePatterns[1].front().quality, "m7");
    }

    TEST (GenericProfile, FiveDegreeScaleHasNoQualities)
    {
        const auto profile = Mood::makeGenericProfile ({ 0, 2, 4, 7, 9 });
        EXPECT_TRUE (profile.qualitiesByDegree.empty());

        const std::map<int, std::vector<int>> transitions { { 0, { 4, 1, 2 } }, { 1, { 3, 2, 0 } }, { 2, { 4, 0, 1 } }, { 3, { 0, 2, 4 } }, { 4, { 1, 3, 0 } } };
        EXPECT_EQ (profile.degreeTransitions, transitions);

        Context context;
        context.scaleIntervals = { 0, 2, 4, 7, 9, 10 }; // no mood has it either
        context.nextRoot = 0;

        for (const auto& candidate : engine().rankChordCandidates (context))
        {
            // The borrowed cadence brings its own quality, while the scale's chords have none to
            // take and keep the empty one.
            if (candidate.reason != AmbientGenerator::borrowedCadence)
            {
                EXPECT_TRUE (candidate.quality.isEmpty()) << candidate.degree;
            }
        }

        // A one-note scale still gets an entry for degree 0, with nowhere to go; at() would throw
        // if the key were missing.
        EXPECT_TRUE (Mood::makeGenericProfile ({ 0 }).degreeTransitions.at (0).empty());
        EXPECT_TRUE (Mood::makeGenericProfile ({ 0, 5, 7 }).cadencePatterns.empty());
    }
}
