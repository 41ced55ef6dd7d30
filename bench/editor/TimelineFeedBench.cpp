#include "editor/CadrelleEditor.h"
#include "editor/BenchSong.h"
#include "editor/EditorProbe.h"
#include "processor/CadrelleProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

// What the window hands the chord timeline (the piano roll and the progression strip) on a song
// of 32 sections of 64 chords each, viewing the first section, driven through the editor's calls
// without a display. The figures the code aims for:
//
//   feed with nothing changed             under 30 us, no repaint
//   the texts above 256 chords            under 1 ms
//
// An idle feed that asks for a repaint redraws the whole roll 30 times a second; the benchmark
// counts the requests outside its timing and fails when there is one.

namespace
{
    /** The song in C Major and its window on the first section, repaint requests counted. */
    struct OpenSong : BenchSong::OpenWindow
    {
        OpenSong() : BenchSong::OpenWindow ("cadrelle-bench-timeline-app-data", true)
        {
            if (window != nullptr)
                window->setCachedComponentImage (repaints = new RepaintCounter()); // the window owns it from here
        }

        bool isReady() const
        {
            return OpenWindow::isReady() && probe->pianoRoll().chords.size() == (size_t) BenchSong::chordsPerSection;
        }

        RepaintCounter* repaints = nullptr;
    };

    //==============================================================================
    void timelineFeedIdle (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        OpenSong song;

        if (! song.isReady())
            return state.SkipWithError ("the song did not compile, or the window did not open on its 64 chords");

        auto& probe = *song.probe;
        const auto* chordsBefore = probe.pianoRoll().chords.data();

        // The counter must see a repaint of the roll at all, or its zero below proves nothing.
        song.repaints->requests = 0;
        probe.pianoRoll().repaint();

        if (song.repaints->requests == 0)
            return state.SkipWithError ("a repaint of the roll does not reach the counter");

        song.repaints->requests = 0;

        for (auto _ : state)
            probe.feedTimelineViews();

        if (song.repaints->requests != 0)
            return state.SkipWithError ("a feed with nothing changed asked for a repaint");

        if (probe.pianoRoll().chords.data() != chordsBefore)
            state.SkipWithError ("a feed with nothing changed handed the roll its chords again");
    }

    /** 256 tokens of every kind the texts tell apart: in and out of the key, slash chords, the
        three markers, rests, unknown chords, and lengths in bars and in ticks.
    */
    std::vector<EditableProgressionToken> tokensFor256Chords()
    {
        const juce::StringArray mix { "Cmaj7:0.25", "Am7", "Dm9:0.5", "G7{V/V}", "Em7b5:T64", "F#dim{TT}", "Am/G#", "Eb",
                                      "Abmaj7{CM}:2", "R:0.5", "Bbsus4:1.5", "H7", "G/B", "Fmaj9#11:T256", "A7b9", "Dm/C" };
        juce::StringArray tokens;

        for (int i = 0; i < 256; ++i)
            tokens.add (mix[i % mix.size()]);

        return parseProgressionTokens (tokens.joinIntoString (" "));
    }

    void timelineChordInfos256 (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        OpenSong song;

        if (! song.isReady())
            return state.SkipWithError ("the song did not compile, or the window did not open on its 64 chords");

        const auto tokens = tokensFor256Chords();

        if (tokens.size() != 256)
            return state.SkipWithError ("the progression did not read as 256 tokens");

        auto& probe = *song.probe;

        for (auto _ : state)
            probe.refreshChordInfos (tokens);

        if (probe.pianoRoll().chordInfos.size() != tokens.size())
            return state.SkipWithError ("the roll was not given one text per chord");

        state.counters["perChord"] = benchmark::Counter ((double) tokens.size(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    BENCHMARK (timelineFeedIdle)->Unit (benchmark::kMicrosecond);
    BENCHMARK (timelineChordInfos256)->Unit (benchmark::kMicrosecond);
}
