#include "editor/BenchSong.h"

#include <benchmark/benchmark.h>

// The editor's own controls on the song of 32 sections of 64 chords, driven through the
// editor's listener calls without a display. The figures the code aims for:
//
//   an output button click (mode, buttons, icons)                under 0.3 ms
//   a knob's value into the state and the section (no compile)   under 0.2 ms
//   Follower on and off, with a repaint of the window            under 15 ms
//   a song key change on the message thread                      under 3 ms
//   a hover hint                                                 under 50 us
//   the tempo hint of a suggested tempo                          under 1 us
//
// The compiles that edits ask for run on the generation thread and are not timed.

namespace
{
    using Mode = CadrelleProcessor::OutputLayerMode;

    struct ControlsSong : BenchSong::OpenWindow
    {
        ControlsSong() : BenchSong::OpenWindow ("cadrelle-bench-controls-app-data", true) {}
    };

    /** Runs body on the open song, or reports that the song did not open. */
    template <typename Body>
    void onSong (benchmark::State& state, Body&& body)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        ControlsSong song;

        if (song.isReady())
            body (song);
        else
            state.SkipWithError ("the song did not open");
    }

    void outputButtonClicked (benchmark::State& state)
    {
        onSong (state, [&state] (ControlsSong& song)
        {
            auto& bass = song.probe->outputPill (1);

            for (auto _ : state)
                song.window->buttonClicked (&bass); // Bass alone, then All again
        });
    }

    void knobValueIntoTheState (benchmark::State& state)
    {
        onSong (state, [&state] (ControlsSong& song)
        {
            auto& combo = song.probe->bassOctaveCombo();
            auto& knob = song.probe->bassOctaveKnob();
            auto octave = 0;

            for (auto _ : state)
            {
                octave = octave == 1 ? -1 : 1;
                knob.setValue (octave, juce::dontSendNotification);
                combo.setSelectedId (octave + 5, juce::sendNotificationSync); // the knob's commit, delivered at once
            }

            if (song.processor->copyPersistentState().bassOctave != octave)
                state.SkipWithError ("the octave did not reach the state");
        });
    }

    void followerOnAndOff (benchmark::State& state)
    {
        onSong (state, [&state] (ControlsSong& song)
        {
            juce::Image image (juce::Image::ARGB, 600, 860, true);

            for (auto _ : state)
            {
                for (const auto mode : { InstanceSync::Mode::follower, InstanceSync::Mode::off })
                {
                    song.processor->setSyncMode (mode);
                    song.probe->followSyncMode();
                    juce::Graphics g (image);
                    song.window->paintEntireComponent (g, false);
                }
            }
        });
    }

    void songKeyChanged (benchmark::State& state)
    {
        onSong (state, [&state] (ControlsSong& song)
        {
            auto& key = song.probe->keyCombo();
            auto id = 1;

            for (auto _ : state)
            {
                id = id == 1 ? 8 : 1; // C and G in turn
                key.setSelectedId (id, juce::dontSendNotification);
                song.window->comboBoxChanged (&key);
            }
        });
    }

    void hoverHint (benchmark::State& state)
    {
        onSong (state, [&state] (ControlsSong& song)
        {
            auto& projects = song.probe->projectsButton();
            auto source = juce::Desktop::getInstance().getMainMouseSource();
            const auto now = juce::Time::getCurrentTime();
            const juce::MouseEvent event { source, {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &projects, &projects, now, {}, now, 1, false };

            for (auto _ : state)
            {
                song.window->mouseEnter (event);
                song.window->mouseExit (event);
            }
        });
    }

    void tempoHint (benchmark::State& state)
    {
        const juce::String texts[] { "120 BPM", "90-110 BPM", "90 to 110", "" };
        size_t i = 0;

        for (auto _ : state)
            benchmark::DoNotOptimize (recommendedBpmContextText (texts[i++ % 4]));
    }

    BENCHMARK (outputButtonClicked)->Unit (benchmark::kMicrosecond)->Repetitions (3)->ReportAggregatesOnly (true);
    BENCHMARK (knobValueIntoTheState)->Unit (benchmark::kMicrosecond)->Repetitions (3)->ReportAggregatesOnly (true);
    BENCHMARK (followerOnAndOff)->Unit (benchmark::kMillisecond)->Iterations (20)->Repetitions (3)->ReportAggregatesOnly (true);
    BENCHMARK (songKeyChanged)->Unit (benchmark::kMillisecond)->Iterations (50)->Repetitions (3)->ReportAggregatesOnly (true);
    BENCHMARK (hoverHint)->Unit (benchmark::kMicrosecond)->Repetitions (3)->ReportAggregatesOnly (true);
    BENCHMARK (tempoHint)->Unit (benchmark::kNanosecond)->Repetitions (3)->ReportAggregatesOnly (true);
}
