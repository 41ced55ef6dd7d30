#include "editor/CadrelleEditor.h"
#include "editor/EditorProbe.h"
#include "processor/CadrelleProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

// The chord-edit draft, driven through the popover as a click would, without a display. The
// figures the code aims for:
//
//   a root click previewed on a draft of   4 chords   under 1 ms
//                                         64 chords   under 5 ms
//                                        256 chords   under 20 ms
//   one draft undo, 64 steps on 64 chords             under 6 ms
//   opening a chord as a click does, to the window's
//   first paint, on 4 chords (the demo's section)      under 5 ms
//                        on 64 chords                  under 15 ms
//   a held chord's audition to its first preview,
//   64 chords                                          under 5 ms
//
// Each click renders the whole draft once through the processor, so the cost grows with the
// draft; a figure over its target is a render that does more than one compile.

namespace
{
    const juce::File scratchAppData = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("cadrelle-bench-draft-app-data");

    const juce::StringArray cycle { "C", "Am", "F", "G", "Dm7", "Em", "Fmaj7", "G7" };

    /** A one-section song of whole-bar chords with its window open, and a draft begun on the
        middle chord. The window is never put on the desktop.
    */
    struct OpenDraft
    {
        explicit OpenDraft (int chords, bool beginDraft = true)
        {
            ::setenv ("VARNIK_APP_DATA_DIR", scratchAppData.getFullPathName().toRawUTF8(), 1);
            ::setenv ("VARNIK_OPENGL", "0", 1);
            processor = std::make_unique<CadrelleProcessor>();

            juce::StringArray tokens;
            for (int i = 0; i < chords; ++i)
                tokens.add (cycle[i % cycle.size()] + ":1");

            SectionMode::SectionData section;
            section.name = "A";
            section.progression = tokens.joinIntoString (" ");
            SectionMode::SectionChain chain;
            chain.add (section);
            processor->commitSectionChain (chain, 0, CadrelleProcessor::SelectedSection::apply);

            window.reset (dynamic_cast<CadrelleEditor*> (processor->createEditor()));

            if (window == nullptr)
                return;

            window->timerCallback (1);
            probe = std::make_unique<CadrelleEditorProbe> (*window);

            if (beginDraft)
                probe->beginDraftOnChord (chords / 2);
        }

        ~OpenDraft()
        {
            probe.reset();
            window.reset();
            processor.reset();
            scratchAppData.deleteRecursively();
        }

        /** The root button with the given name, or nullptr while the popover has none. */
        juce::Button* rootButton (const juce::String& root)
        {
            for (auto& button : probe->popover().rootButtons)
                if (button.getButtonText() == root)
                    return &button;

            return nullptr;
        }

        std::unique_ptr<CadrelleProcessor> processor;
        std::unique_ptr<CadrelleEditor> window;
        std::unique_ptr<CadrelleEditorProbe> probe;
    };

    void draftRootClick (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const auto chords = (int) state.range (0);
        OpenDraft draft (chords);
        juce::Button* roots[] { draft.rootButton ("D"), draft.rootButton ("E") };

        if (draft.probe == nullptr || roots[0] == nullptr || roots[1] == nullptr)
            return state.SkipWithError ("no window, or no root buttons in the popover");

        auto& popover = draft.probe->popover();
        size_t next = 0;

        for (auto _ : state)
        {
            popover.buttonClicked (roots[next]);
            next = 1 - next;
        }

        if (draft.probe->progressionStrip().tokens.size() != (size_t) chords || draft.probe->draftUndoSteps() == 0)
            state.SkipWithError ("the clicks were not previewed as draft steps");

        state.counters["perChord"] = benchmark::Counter ((double) chords, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    void draftUndo64Steps (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        OpenDraft draft (64);
        juce::Button* roots[] { draft.rootButton ("D"), draft.rootButton ("E") };

        if (draft.probe == nullptr || roots[0] == nullptr || roots[1] == nullptr)
            return state.SkipWithError ("no window, or no root buttons in the popover");

        for (int edit = 0; edit < 65; ++edit)
            draft.probe->popover().buttonClicked (roots[edit % 2]);

        if (draft.probe->draftUndoSteps() != 64)
            return state.SkipWithError ("the draft did not hold 64 steps");

        const juce::KeyPress undo ('z', juce::ModifierKeys::commandModifier, 0);
        const juce::KeyPress redo ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0);

        for (auto _ : state)
        {
            draft.window->keyPressed (undo);

            // The step is given back untimed, so every undo starts from a full stack.
            state.PauseTiming();
            draft.window->keyPressed (redo);
            const auto full = draft.probe->draftUndoSteps() == 64;
            state.ResumeTiming();

            if (! full)
                return state.SkipWithError ("undo and redo did not step the draft");
        }
    }

    void openingToFirstPaint (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const auto chords = (int) state.range (0);
        OpenDraft song (chords, false);

        if (song.probe == nullptr)
            return state.SkipWithError ("no window");

        auto& popover = song.probe->popover();
        juce::Image image (juce::Image::ARGB, song.window->getWidth(), song.window->getHeight(), true);

        for (auto _ : state)
        {
            song.probe->openChordEditor (1);

            {
                juce::Graphics g (image);
                song.window->paintEntireComponent (g, false);
            }

            state.PauseTiming();
            const auto opened = popover.isVisible() && popover.editIndex == 1;
            popover.buttonClicked (&popover.cancelButton);
            state.ResumeTiming();

            if (! opened)
                return state.SkipWithError ("the popover did not open on the chord");
        }
    }

    void auditionToFirstPreview (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        OpenDraft draft (64);

        if (draft.probe == nullptr)
            return state.SkipWithError ("no window");

        auto& hold = draft.probe->popover().holdToPreviewButton;

        for (auto _ : state)
        {
            hold.onPressStart();

            state.PauseTiming();
            const auto sounding = draft.probe->isAuditionRunning();
            hold.onPressEnd();
            state.ResumeTiming();

            if (! sounding)
                return state.SkipWithError ("the held chord started no audition");
        }
    }

    BENCHMARK (draftRootClick)->Arg (4)->Arg (64)->Arg (256)->Unit (benchmark::kMicrosecond);
    BENCHMARK (draftUndo64Steps)->Unit (benchmark::kMicrosecond);
    BENCHMARK (openingToFirstPaint)->Arg (4)->Arg (64)->Unit (benchmark::kMicrosecond);
    BENCHMARK (auditionToFirstPreview)->Unit (benchmark::kMicrosecond);
}
