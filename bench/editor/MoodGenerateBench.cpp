#include "BenchEditorWindow.h"

#include <benchmark/benchmark.h>

// "Generate 5" end to end, without a display: the click's generation (up to 21 engine calls),
// the question over a song of two sections, "Replace" (naming, commit, the window's refresh and
// the undo step) and the generation thread publishing the new bank. The figures the code aims
// for, for the slowest mood:
//
//   Generate 5 at 16 bars      median under 25 ms
//   Generate 5 at 128 bars     median under 120 ms
//
// and for the panel at 1x: a full paint, and a hover that moves from key to key and repaints,
// each under 3 ms. The case of an engine that never gives anything new (21 calls) is reported.

namespace
{
    const char* const moods[] { "Space", "Forest", "Water", "Desert", "Night", "Aurora", "Tribal", "Meadow",
                                "Fog", "Smoke", "Sands", "Velvet", "Noir", "Rust", "Glass", "Ember" };

    struct MoodWindow : BenchEditorWindow
    {
        MoodWindow() : BenchEditorWindow ("cadrelle-bench-mood-app-data") {}

        MoodGeneratorComponent& panel() { return probe->moodGenerator(); }

        void choose (const char* mood, int bars)
        {
            for (int i = 0; i < panel().moodCombo.getNumItems(); ++i)
                if (panel().moodCombo.getItemText (i) == mood)
                    panel().moodCombo.setSelectedItemIndex (i, juce::dontSendNotification);

            panel().setSelectedBars (bars);

            // Stored as a user's choice is, so the window's refresh keeps it.
            panel().onSettingsChanged();
        }

        /** A song of two sections, so that Generate asks first. */
        void resetSong()
        {
            SectionMode::SectionChain chain;

            for (const auto* name : { "Verse", "Chorus" })
            {
                SectionMode::SectionData section;
                section.name = name;
                section.progression = "C:1 Am:1 F:1 G:1";
                chain.add (section);
            }

            processor->commitSectionChain (chain, 0, CadrelleProcessor::SelectedSection::apply);
            window->syncFromProcessor (CadrelleEditor::Refresh::full);
            waitForPublishedBank();
        }

        void waitForPublishedBank() const
        {
            while (processor->isRecompilePending())
                juce::Thread::yield();
        }

        /** What the click on "Generate 5" and then on "Replace" run, to the new bank. */
        void generateAndReplace()
        {
            panel().generateSections();
            auto& dialog = probe->confirmationDialog();

            if (! dialog.isVisible() || dialog.onConfirm == nullptr)
                return;

            auto replace = std::move (dialog.onConfirm);
            dialog.onConfirm = nullptr;
            dialog.setVisible (false);
            replace();
            waitForPublishedBank();
        }
    };

    void generate5 (benchmark::State& state, const char* mood, int bars)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        MoodWindow open;
        open.choose (mood, bars);

        for (auto _ : state)
        {
            state.PauseTiming();
            open.resetSong();
            state.ResumeTiming();

            open.generateAndReplace();
        }

        state.counters["sections"] = (double) open.processor->getSectionChain().size();
    }

    // Every progression empty: 20 checked calls and the unchecked 21st, the most a click makes.
    void generate5NothingNew (benchmark::State& state, const char* mood)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        MoodWindow open;
        open.choose (mood, 16);
        AmbientGenerator engine { 42u };
        int calls = 0;

        open.panel().generateSection = [&engine, &calls] (const juce::String& m, const juce::String& key, int bars, const HarmonicSurpriseSettings& settings)
        {
            ++calls;
            auto section = engine.generateSection (m, key, bars, settings);
            section.progression = {};
            return section;
        };

        for (auto _ : state)
        {
            state.PauseTiming();
            open.resetSong();
            calls = 0;
            state.ResumeTiming();

            open.generateAndReplace();
        }

        state.counters["engineCalls"] = calls;
    }

    void moodPanelPaint (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        MoodGeneratorComponent panel;
        panel.setSize (480, 672);
        juce::Image image (juce::Image::ARGB, 480, 672, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            panel.paintEntireComponent (g, false);
        }
    }

    // The pointer moves from one key of the table to another; each move repaints the panel.
    void moodPanelHoverRepaint (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        MoodGeneratorComponent panel;
        panel.setSize (480, 672);
        juce::Image image (juce::Image::ARGB, 480, 672, true);
        {
            juce::Graphics g (image);
            panel.paintEntireComponent (g, false);
        }

        std::vector<juce::Point<float>> keys;
        for (const auto& zone : panel.getKeyHitZones())
            keys.push_back (zone.area.getCentre().toFloat());

        const auto time = juce::Time::getCurrentTime();
        size_t next = 0;

        for (auto _ : state)
        {
            const auto p = keys[next++ % keys.size()];
            panel.mouseMove ({ juce::Desktop::getInstance().getMainMouseSource(), p, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                               &panel, &panel, time, p, time, 1, false });
            juce::Graphics g (image);
            panel.paintEntireComponent (g, false);
        }
    }

    const int registered = []
    {
        for (const auto* mood : moods)
            benchmark::RegisterBenchmark ((juce::String ("generate5At16Bars/") + mood).toRawUTF8(), generate5, mood, 16)
                ->Unit (benchmark::kMillisecond)->Iterations (5)->Repetitions (3)->ReportAggregatesOnly (true);

        for (const auto* mood : { "Tribal", "Velvet", "Smoke" })
        {
            benchmark::RegisterBenchmark ((juce::String ("generate5At128Bars/") + mood).toRawUTF8(), generate5, mood, 128)
                ->Unit (benchmark::kMillisecond)->Iterations (3)->Repetitions (3)->ReportAggregatesOnly (true);
            benchmark::RegisterBenchmark ((juce::String ("generate5NothingNew/") + mood).toRawUTF8(), generate5NothingNew, mood)
                ->Unit (benchmark::kMillisecond)->Iterations (3)->Repetitions (3)->ReportAggregatesOnly (true);
        }

        benchmark::RegisterBenchmark ("moodPanelPaint1x", moodPanelPaint)->Unit (benchmark::kMillisecond);
        benchmark::RegisterBenchmark ("moodPanelHoverRepaint1x", moodPanelHoverRepaint)->Unit (benchmark::kMillisecond);
        return 0;
    }();
}
