#include "editor/BenchSong.h"
#include "io/ScopedTemporaryFolder.h"
#include "views/SimulatedMouse.h"

#include <benchmark/benchmark.h>

// One export attempt of a section whose first chord is held so long that no MIDI file holds its
// events ("C:<bars> F G", a chord length having no upper bound), through each of the window's
// three roads (a drag from the All icon, Copy and Save to Disk from its menu), driven through the
// editor's handlers without a display. The attempt is refused on every road. The figures the code
// aims for, as medians:
//
//   a refused attempt, any road, any length               under 50 us
//   the same attempt at 1,000,000 and 100,000,000 bars    the same figure
//
// The export runs on the message thread: its cost follows the section's notes, never its bars.
// A refused attempt makes no folder and has nothing of the piano roll repainted (painting has
// its own benchmark); the benchmark counts both and fails on either.

namespace
{
    enum Road
    {
        drag = 0,
        copy = 1,
        save = 2
    };

    /** Counts the repaint requests that reach the window over one area of it: every child's
        request passes through the window on its way to the peer.
    */
    struct RepaintsOver : juce::CachedComponentImage
    {
        explicit RepaintsOver (juce::Rectangle<int> areaToWatch) : watched (areaToWatch) {}

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++requests; return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { requests += area.intersects (watched) ? 1 : 0; return true; }
        void releaseResources() override {}

        const juce::Rectangle<int> watched;
        int requests = 0;
    };

    /** A window on the one section, TMPDIR in a scratch folder that goes with it. */
    struct LongSectionWindow : ScopedTemporaryFolder, BenchEditorWindow
    {
        explicit LongSectionWindow (juce::int64 bars)
            : BenchEditorWindow ("cadrelle-bench-refused-export-app-data", [bars] (CadrelleProcessor& p)
                                 {
                                     auto state = p.copyPersistentState();
                                     SectionMode::SectionData section;
                                     section.name = "Drone";
                                     section.progression = "C:" + juce::String (bars) + " F G";
                                     state.sections = {};
                                     state.sections.add (section);
                                     state.selectedSectionViewIndex = 0;
                                     CadrelleProcessor::applySectionToState (state, section);
                                     p.resetToPersistentState (state, CadrelleProcessor::RuntimeSyncFields::keep);
                                     return BenchSong::waitForPublishedBank (p);
                                 })
        {
            if (window == nullptr)
                return;

            window->setVisible (true);
            window->timerCallback (1);
            window->setCachedComponentImage (rollRepaints = new RepaintsOver (probe->pianoRollViewport().getBounds())); // the window owns it from here
        }

        int exportFoldersLeft() const
        {
            return folder().getChildFile ("Varnik MIDI Exports").getChildFile ("Cadrelle").getNumberOfChildFiles (juce::File::findDirectories);
        }

        void attempt (Road road)
        {
            auto& icon = probe->exportIcon (0);

            if (road == drag)
            {
                window->mouseDown (pressOn (icon, juce::ModifierKeys::leftButtonModifier));
                window->mouseDrag (pressOn (icon, juce::ModifierKeys::leftButtonModifier, { 20.0f, 5.0f }));
            }
            else
            {
                probe->chooseFromExportMenu (0, road);
            }
        }

        RepaintsOver* rollRepaints = nullptr;
    };

    void refusedExportAttempt (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const auto bars = state.range (0);
        const auto road = (Road) state.range (1);
        LongSectionWindow open (bars);

        if (open.window == nullptr || open.processor->isRecompilePending())
            return state.SkipWithError ("the section did not compile");

        if (! open.probe->exportIcon (0).isEnabled())
            return state.SkipWithError ("the All icon is not usable");

        // The counter must see a repaint of the roll at all, or its zero below proves nothing.
        open.rollRepaints->requests = 0;
        open.probe->pianoRoll().repaint();

        if (open.rollRepaints->requests == 0)
            return state.SkipWithError ("a repaint of the roll does not reach the counter");

        open.rollRepaints->requests = 0;

        for (auto _ : state)
            open.attempt (road);

        const auto expected = road == drag ? juce::String ("Status: Could not create a readable All MIDI file.")
                                           : juce::String ("Status: Could not create MIDI file.");

        if (open.probe->statusLabel().getText() != expected)
            return state.SkipWithError (("the attempt was not refused: " + open.probe->statusLabel().getText()).toRawUTF8());

        state.counters["foldersLeft"] = open.exportFoldersLeft();
        state.SetLabel (road == drag ? "drag" : road == copy ? "Copy" : "Save to Disk");

        if (open.exportFoldersLeft() != 0)
            return state.SkipWithError ("a refused attempt left an export folder");

        if (open.rollRepaints->requests != 0)
            state.SkipWithError ("a refused attempt asked the piano roll to repaint");
    }
}

BENCHMARK (refusedExportAttempt)
    ->ArgsProduct ({ { 1'000'000, 10'000'000, 100'000'000 }, { drag, copy, save } })
    ->ArgNames ({ "bars", "road" })
    ->Unit (benchmark::kMicrosecond)
    ->Repetitions (5)
    ->ReportAggregatesOnly (true);
