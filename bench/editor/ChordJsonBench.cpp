#include "BenchEditorWindow.h"
#include "BenchSong.h"
#include "panels/ArrangementHelpComponent.h"

#include <benchmark/benchmark.h>

// The "{}" overlay and the MIDI routing card, without a display. The figures the code aims for:
//
//   opening the overlay on 32 sections of 64 chords (JSON, text)     under 5 ms
//   APPLY of a 32-preset palette (read, convert, commit; the
//   arrangement's compile on its own thread excluded)                under 10 ms
//   APPLY on 1 MB of text, accepted or refused                       under 100 ms
//   painting the overlay at 1x with the 32 sections shown            under 4 ms
//   painting the routing card                                        under 1 ms

namespace
{
    juce::String presetText (int index, const juce::String& progression)
    {
        return R"({"name": "Preset )" + juce::String (index) + R"(", "scale": "A Minor", "bpm": 92, "progression": ")" + progression
               + R"(", "bass_voicing": "Bassist", "body_voicing": "Pianist", "shimmer_voicing": "Smooth", "arrangement": {"bass_octave": -1, )"
                 R"("body_octave": 0, "shimmer_octave": 1, "body_legato": true, "shimmer_mode": "Halo"}})";
    }

    /** At least minimumBytes of palette text: presets of 64 chords as many as it takes. */
    juce::String paletteText (size_t minimumBytes, int atLeast, bool lastRefused)
    {
        juce::StringArray presets;
        size_t bytes = 2;

        for (int i = 0; i < atLeast || bytes < minimumBytes; ++i)
        {
            presets.add (presetText (i, BenchSong::progressionOf64Chords (BenchSong::songChords, i)));
            bytes += (size_t) presets[presets.size() - 1].getNumBytesAsUTF8() + 1;
        }

        if (lastRefused)
            presets.set (presets.size() - 1, R"({"name": "no progression"})");

        return "[" + presets.joinIntoString (",") + "]";
    }

    /** A window over the 32-section song, the overlay shown as "{}" shows it. */
    struct JsonWindow : BenchEditorWindow
    {
        JsonWindow() : BenchEditorWindow ("cadrelle-bench-json-app-data")
        {
            loaded = BenchSong::load (*processor, false);
            window->syncFromProcessor (CadrelleEditor::Refresh::full);
        }

        ChordJsonOverlay& overlay() { return probe->chordJsonOverlay(); }

        /** APPLY on the text, then the overlay back open and the compile it started finished. */
        template <typename State>
        void applyEach (State& state, const juce::String& text)
        {
            for (auto _ : state)
            {
                state.PauseTiming();
                probe->openChordJsonOverlay();
                overlay().jsonEditor.setText (text, false);
                BenchSong::waitForPublishedBank (*processor);
                state.ResumeTiming();

                overlay().apply();
            }
        }

        bool loaded = false;
    };

    void chordJsonOverlayOpenedOn32Sections (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        JsonWindow open;

        for (auto _ : state)
        {
            open.probe->openChordJsonOverlay();
            state.PauseTiming();
            open.overlay().close();
            state.ResumeTiming();
        }

        state.counters["textKB"] = open.overlay().jsonEditor.getTotalNumChars() / 1024.0;

        if (! open.loaded)
            state.SkipWithError ("the song did not compile");
    }

    void chordJsonPaletteOf32Applied (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        JsonWindow open;
        open.applyEach (state, paletteText (0, 32, false));

        if (open.processor->getSectionChain().size() != 32 || open.probe->statusLabel().getText() != "Status: Section Palette imported")
            state.SkipWithError ("the palette was not applied");
    }

    void chordJsonMegabyteApplied (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        JsonWindow open;
        const auto refused = state.range (0) != 0;
        const auto text = paletteText (1 << 20, 32, refused);
        open.applyEach (state, text);

        state.counters["textKB"] = (double) text.getNumBytesAsUTF8() / 1024.0;
        state.SetLabel (refused ? "refused at its last preset" : "accepted, the first 32 kept");

        if (open.overlay().isVisible() != refused)
            state.SkipWithError ("the text was not read as intended");
    }

    void chordJsonOverlayPainted (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        JsonWindow open;
        open.probe->openChordJsonOverlay();
        juce::Image image (juce::Image::ARGB, 600, 860, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            open.overlay().paintEntireComponent (g, false);
        }
    }

    void routingCardPainted (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        ArrangementHelpComponent card;
        card.setBounds (0, 0, 420, 380);
        juce::Image image (juce::Image::ARGB, 420, 380, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            card.paintEntireComponent (g, false);
        }
    }

    BENCHMARK (chordJsonOverlayOpenedOn32Sections)->Unit (benchmark::kMillisecond)->Iterations (20)->Repetitions (3)->ReportAggregatesOnly (true);
    BENCHMARK (chordJsonPaletteOf32Applied)->Unit (benchmark::kMillisecond)->Iterations (10)->Repetitions (3)->ReportAggregatesOnly (true);
    BENCHMARK (chordJsonMegabyteApplied)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (5)->Repetitions (3)->ReportAggregatesOnly (true);
    BENCHMARK (chordJsonOverlayPainted)->Unit (benchmark::kMillisecond)->Iterations (20)->Repetitions (3)->ReportAggregatesOnly (true);
    BENCHMARK (routingCardPainted)->Unit (benchmark::kMicrosecond)->Iterations (200)->Repetitions (3)->ReportAggregatesOnly (true);
}
