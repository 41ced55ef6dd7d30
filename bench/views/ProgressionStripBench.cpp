#include "views/ProgressionStripComponent.h"

#include <benchmark/benchmark.h>

// The strip rebuilds its layout on every paint and every mouse event. Target: a layout of 256
// chips plus one hit test under 20 us, both when the written lengths place the chips and when
// the compiled timings do.
namespace
{
    /** 256 tokens of mixed written lengths (bars, tick counts, none) over the editor's width. */
    struct LongStrip
    {
        explicit LongStrip (bool timed)
        {
            const char* const tokens[] { "Cmaj7:2", "Am7", "Dm7:0.5", "G7:T256", "Em:1.5", "R:T128", "F/A", "Bb7#11:3" };
            juce::StringArray progression;

            for (int i = 0; i < chips; ++i)
                progression.add (tokens[i % 8]);

            strip.tokens = parseProgressionTokens (progression.joinIntoString (" "));
            strip.setBounds (0, 0, 580, 46);
            strip.timelineWidth = 540;

            if (timed)
            {
                for (int i = 0; i < chips; ++i)
                    strip.chordTimings.push_back ({ (float) i, 1.0f });
            }
        }

        static constexpr int chips = 256;
        ProgressionStripComponent strip;
    };

    void progressionStripLayoutAndHitTest (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        LongStrip busy (state.range (0) != 0);
        int x = 0;

        for (auto _ : state)
        {
            busy.strip.recalculateLayout();
            benchmark::DoNotOptimize (busy.strip.chipIndexAt ({ x, 23 }));
            x = (x + 37) % 540;
        }

        state.counters["per chip"] = benchmark::Counter ((double) state.iterations() * LongStrip::chips,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    BENCHMARK (progressionStripLayoutAndHitTest)->ArgName ("timed")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
}
