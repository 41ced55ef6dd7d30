#include "look/CustomLookAndFeel.h"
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
        popover.open (0, parseProgressionToken ("G7"), ChordEditPopover::Opening::inPlace);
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
        popover.open (32, parseProgressionToken ("Dm7"), ChordEditPopover::Opening::inPlace);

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

    /** Five ideas on show, one of each role and one auditioning, as busy as Easy mode gets. */
    void showFiveIdeas (ChordEditPopover& popover)
    {
        popover.contextualSuggestions.assign (6, { "vi", "Am7", "A", "m7", "Keeps the chord", false });
        popover.updateContextualSuggestionButtons();

        for (size_t i = 0; i < popover.suggestionButtons.size(); ++i)
        {
            auto& button = popover.suggestionButtons[i];
            button.label = "vi";
            button.chordSymbol = "Am7";
            button.reason = "Keeps the chord";
            button.role = (int) i % 4;
            button.auditioning = i == 4;
        }
    }

    // Target: a full repaint with every child through the editor's look, under 2 ms at a
    // scale of 1 and under 6 ms at 2, so a draft edit repaints well within a frame.
    void popoverRepaint (benchmark::State& state, bool expert)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        CustomLookAndFeel look;
        ChordEditPopover popover;
        popover.setLookAndFeel (&look);
        popover.setSize (580, 335);
        popover.setScaleLensDefaults ("C", "Major");
        popover.contextTokens = { parseProgressionToken ("C"), parseProgressionToken ("G7/F"), parseProgressionToken ("F") };
        popover.contextIndex = 1;
        popover.contextReplacesChord = true;
        popover.open (1, parseProgressionToken ("G7/F"), ChordEditPopover::Opening::inPlace);

        if (expert)
            popover.buttonClicked (&popover.expertButton);
        else
            showFiveIdeas (popover);

        const auto scale = (int) state.range (0);
        juce::Image image (juce::Image::ARGB, 580 * scale, 335 * scale, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale ((float) scale));
            popover.paintEntireComponent (g, false);
        }

        popover.setLookAndFeel (nullptr);
    }
}

BENCHMARK (qualityPadClick)->Unit (benchmark::kMicrosecond);
BENCHMARK (contextualSuggestionsFor64Chords)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (popoverRepaint, easy, false)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (popoverRepaint, expert, true)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
