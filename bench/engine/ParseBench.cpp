/*
 * Times ChordEngine::parseProgression on a progression made by cycling through eight token
 * spellings, and reports tokens per second beside the time per parse.
 */
#include "engine/ChordEngine.h"

#include <benchmark/benchmark.h>

namespace
{
    juce::String makeProgression (int tokenCount)
    {
        const juce::StringArray cycle { "Cmaj7:1", "Am7", "Dm7:0.5", "G7{V/V}:0.5", "F#m7b5/C:T256", "Bb13#11", "R", "Ebm(maj9)" };
        juce::StringArray tokens;

        for (int i = 0; i < tokenCount; ++i)
            tokens.add (cycle[i % cycle.size()]);

        return tokens.joinIntoString (" ");
    }

    void parseProgressionWithStyleNone (benchmark::State& state)
    {
        const auto text = makeProgression ((int) state.range (0));

        for (auto _ : state)
        {
            // The engine is built inside the timed loop, so its construction counts in the figure
            // and no instance carries over to the next parse.
            ChordEngine engine;
            benchmark::DoNotOptimize (engine.parseProgression (text, 3, InversionType::none, "1", BassMotionMode::balanced));
        }

        state.SetItemsProcessed (state.iterations() * state.range (0));
    }
}

BENCHMARK (parseProgressionWithStyleNone)->Arg (256)->Unit (benchmark::kMicrosecond);
