/*
 * Times the generation of a section for each mood at 16 bars, and for two moods at 128, beside 32
 * parses of a text generated with the same mood and length. The benchmarks are registered at run
 * time, because their names are put together from the mood, and each pair shares its mood and bar
 * count so the two figures can be compared.
 */
#include "mood/AmbientGenerator.h"

#include "engine/ChordEngine.h"

#include <benchmark/benchmark.h>

// A press of Generate makes up to 21 calls on the message thread; each call plans, renders,
// parses and scores 32 candidates. The parse figures repeat one section's 32 parses on its own
// text, to show the parser's share of a call.

namespace
{
    constexpr HarmonicSurpriseSettings kAllSurprises { true, true, true, true };

    const char* const kMoods[] { "Aurora", "Desert", "Ember", "Fog", "Forest", "Glass", "Meadow", "Night", "Noir", "Rust", "Sands", "Smoke", "Space", "Tribal", "Velvet", "Water" };

    void generateSection (benchmark::State& state, const char* mood, int bars)
    {
        AmbientGenerator engine { 42u };

        for (auto _ : state)
            benchmark::DoNotOptimize (engine.generateSection (mood, "C", bars, kAllSurprises));
    }

    void parseCandidates (benchmark::State& state, const char* mood, int bars)
    {
        AmbientGenerator engine { 42u };
        // Generated once before the loop, so the parse figure holds no generation time.
        const auto text = engine.generateSection (mood, "C", bars, kAllSurprises).progression;

        for (auto _ : state)
        {
            // A new parser for each pass, shared by its 32 parses, so one construction is part of
            // the figure.
            ChordEngine parser;

            for (int candidate = 0; candidate < 32; ++candidate)
                benchmark::DoNotOptimize (parser.parseProgression (text, 4, InversionType::smooth, "1", BassMotionMode::balanced));
        }
    }

    // The initialiser runs before main, which is early enough for the benchmarks to be found; the
    // value 0 only gives the lambda something to initialise.
    const int registered = []
    {
        for (const auto* mood : kMoods)
        {
            benchmark::RegisterBenchmark ((juce::String ("generateSection16Bars/") + mood).toRawUTF8(), generateSection, mood, 16)->Unit (benchmark::kMillisecond);
            benchmark::RegisterBenchmark ((juce::String ("parse32Candidates16Bars/") + mood).toRawUTF8(), parseCandidates, mood, 16)->Unit (benchmark::kMillisecond);
        }

        for (const auto* mood : { "Tribal", "Velvet" })
        {
            benchmark::RegisterBenchmark ((juce::String ("generateSection128Bars/") + mood).toRawUTF8(), generateSection, mood, 128)->Unit (benchmark::kMillisecond);
            benchmark::RegisterBenchmark ((juce::String ("parse32Candidates128Bars/") + mood).toRawUTF8(), parseCandidates, mood, 128)->Unit (benchmark::kMillisecond);
        }

        return 0;
    }();
}
