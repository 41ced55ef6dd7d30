#include "views/ChordEditPopover.h"

#include <benchmark/benchmark.h>

namespace
{
    // Target: under 200 µs for one pad click with no owner listening: the popover's own part
    // of every edit (model, history, bass chips, chord text) before the draft is rendered.
    void qualityPadClick (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        ChordEditPopover popover;
        popover.setScaleLensDefaults ("C", "Major");
        popover.open (0, parseProgressionToken ("G7"), false);
        size_t pad = 0;

        for (auto _ : state)
        {
            popover.buttonClicked (&popover.qualityPadButtons[pad]);
            pad = (pad + 1) % popover.qualityPadButtons.size();
        }
    }
}

BENCHMARK (qualityPadClick)->Unit (benchmark::kMicrosecond);
