/*
 * Times the ranking of chord candidates for two kinds of context, and the building of an engine.
 * The ranking benchmarks make their engine and context before the loop, so only the ranking is
 * measured, and a fixed seed gives each run the same start.
 */
#include "mood/AmbientGenerator.h"

#include <benchmark/benchmark.h>

// The chord edit popover ranks at every refresh and an open editor builds two engines, all on
// the message thread.

namespace
{
    // Harmonic minor with no mood named. Read in C, the slot to fill lies between G7 and Cm.
    AmbientGenerator::ChordSuggestionContext genericScaleContext()
    {
        AmbientGenerator::ChordSuggestionContext context;
        context.scaleIntervals = { 0, 2, 3, 5, 7, 8, 11 };
        context.previousRoot = 7;
        context.previousQuality = "7";
        context.nextRoot = 0;
        context.nextQuality = "m";
        context.recentDegrees = { 0, 4 };
        return context;
    }

    // The major scale with a mood named. Read in C, the slot lies between Fmaj7 and Cmaj9.
    AmbientGenerator::ChordSuggestionContext moodScaleContext()
    {
        AmbientGenerator::ChordSuggestionContext context;
        context.moodName = "Aurora";
        context.scaleIntervals = { 0, 2, 4, 5, 7, 9, 11 };
        context.previousRoot = 5;
        context.previousQuality = "maj7";
        context.nextRoot = 0;
        context.nextQuality = "maj9";
        context.recentDegrees = { 0, 5, 3 };
        return context;
    }

    void rankChordsForAScaleNoMoodShares (benchmark::State& state)
    {
        const AmbientGenerator engine { 1u };
        const auto context = genericScaleContext();

        for (auto _ : state)
            benchmark::DoNotOptimize (engine.rankChordCandidates (context));
    }

    void rankChordsWithAMatchingMood (benchmark::State& state)
    {
        const AmbientGenerator engine { 1u };
        const auto context = moodScaleContext();

        for (auto _ : state)
            benchmark::DoNotOptimize (engine.rankChordCandidates (context));
    }

    void buildMoodEngine (benchmark::State& state)
    {
        for (auto _ : state)
        {
            // Built inside the loop on purpose: the figure covers the engine's construction and
            // its destruction at the end of each pass.
            AmbientGenerator engine { 1u };
            benchmark::DoNotOptimize (engine.getProfiles().size());
        }
    }
}

BENCHMARK (rankChordsForAScaleNoMoodShares)->Unit (benchmark::kMicrosecond);
BENCHMARK (rankChordsWithAMatchingMood)->Unit (benchmark::kMicrosecond);
BENCHMARK (buildMoodEngine)->Unit (benchmark::kMicrosecond);
