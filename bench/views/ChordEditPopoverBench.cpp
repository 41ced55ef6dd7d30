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

    // Target: under 100 µs to rank and name the ideas for a slot in the middle of 64 chords,
    // as on every opening, key change and draft step.
    void contextualSuggestionsFor64Chords (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        ChordEditPopover popover;
        popover.setScaleLensDefaults ("A", "Minor");
        popover.open (32, parseProgressionToken ("Dm7"), false);

        juce::StringArray chords;

        for (int bar = 0; bar < 16; ++bar)
            chords.addArray ({ "Am", "F/A", "Dm7", "E7" });

        popover.contextTokens = parseProgressionTokens (chords.joinIntoString (" "));
        popover.contextIndex = 32;
        popover.contextReplacesChord = true;
        popover.moodName = "Velvet";

        for (auto _ : state)
        {
            popover.refreshContextualSuggestions();
            benchmark::DoNotOptimize (popover.contextualSuggestions.data());
        }

        state.counters["ideas"] = (double) popover.contextualSuggestions.size();
    }
}

BENCHMARK (qualityPadClick)->Unit (benchmark::kMicrosecond);
BENCHMARK (contextualSuggestionsFor64Chords)->Unit (benchmark::kMicrosecond);
