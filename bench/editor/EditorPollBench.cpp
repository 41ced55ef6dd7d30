#include "editor/CadrelleEditor.h"
#include "editor/EditorProbe.h"
#include "editor/PlayheadAnimation.h"
#include "editor/BenchSong.h"
#include "processor/CadrelleProcessor.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <memory>

#if defined(__GLIBC__)
    #include <malloc.h>
    #include <pthread.h>
#endif

// The window's poll and its undo history on a song of 32 sections of 64 chords each, driven
// through the editor's public calls without a display. The figures the code aims for:
//
//   idle tick (nothing moved)         under 2 us, no allocation
//   tick after a newly published bank under 0.5 ms
//   full refresh from the processor   under 3 ms
//   Return on a 64-chord progression  under 1 ms
//   one undo or redo step             under 5 ms
//   one playhead frame                under 2 us, no allocation
//   select, copy, delete confirmed    under 5 ms each on 32 sections
//
// Compiling after an edit runs on the generation thread and is left out of every figure: the
// wait for it, and the poll tick that follows it, happen with the timer paused.

namespace
{
    //==============================================================================
    // Allocations are counted at malloc, where operator new ends as well, so that JUCE's
    // HeapBlock and juce::Array are seen beside std containers and juce::String. Only the thread
    // that asked is counted: the generation thread compiles meanwhile. The replacement holds for
    // the whole bench binary; for every other benchmark it costs one relaxed load per allocation.
#if defined(__GLIBC__)
    constexpr bool allocationsCounted = true;
    std::atomic<pthread_t> countedThread { 0 };
    std::atomic<juce::int64> allocationCount { 0 };

    void noteAllocation() noexcept
    {
        if (countedThread.load (std::memory_order_relaxed) == pthread_self())
            allocationCount.fetch_add (1, std::memory_order_relaxed);
    }

    /** Counts this thread's allocations for as long as it lives. */
    struct AllocationCounter
    {
        AllocationCounter() noexcept
        {
            allocationCount.store (0, std::memory_order_relaxed);
            countedThread.store (pthread_self(), std::memory_order_relaxed);
        }

        ~AllocationCounter() { countedThread.store (0, std::memory_order_relaxed); }

        juce::int64 count() const noexcept { return allocationCount.load (std::memory_order_relaxed); }
    };
#else
    constexpr bool allocationsCounted = false;

    struct AllocationCounter
    {
        juce::int64 count() const noexcept { return 0; }
    };
#endif
}

#if defined(__GLIBC__)
extern "C"
{
    void* __libc_malloc (size_t size);
    void* __libc_calloc (size_t count, size_t size);
    void* __libc_realloc (void* block, size_t size);
    void* __libc_memalign (size_t alignment, size_t size);

    void* malloc (size_t size) noexcept
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size) noexcept
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* block, size_t size) noexcept
    {
        noteAllocation();
        return __libc_realloc (block, size);
    }

    void* memalign (size_t alignment, size_t size) noexcept
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size) noexcept
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** block, size_t alignment, size_t size) noexcept
    {
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        noteAllocation();
        *block = __libc_memalign (alignment, size);
        return *block != nullptr || size == 0 ? 0 : ENOMEM;
    }
}
#endif

namespace
{
    const juce::File scratchAppData = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("cadrelle-bench-poll-app-data");

    using BenchSong::progressionOf64Chords;
    using BenchSong::waitForPublishedBank;

    /** A processor holding the song, and its window open on the first section with its first
        poll done. The window is never put on the desktop, so no display is needed.
    */
    struct OpenSong
    {
        OpenSong()
        {
            ::setenv ("VARNIK_APP_DATA_DIR", scratchAppData.getFullPathName().toRawUTF8(), 1);
            ::setenv ("VARNIK_OPENGL", "0", 1);
            processor = std::make_unique<CadrelleProcessor>();

            if (! BenchSong::load (*processor, false))
                return;

            window.reset (dynamic_cast<CadrelleEditor*> (processor->createEditor()));

            if (window != nullptr)
                for (int tick = 0; tick < 3; ++tick)
                    settle();
        }

        ~OpenSong()
        {
            window.reset();
            processor.reset();
            scratchAppData.deleteRecursively();
        }

        bool isReady() const { return window != nullptr && ! processor->isRecompilePending(); }

        /** What follows an edit before the next one: the compile it asked for, then the poll
            tick that takes the new bank in.
        */
        void settle()
        {
            waitForPublishedBank (*processor);
            window->timerCallback (1);
        }

        juce::String storedProgression() const
        {
            juce::String progression;
            processor->readStoredState ([&progression] (const CadrelleProcessor::PersistentState& s) { progression = s.progression; });
            return progression;
        }

        /** The field a progression is typed into: the window's one single-line field that shows
            the selected section's progression.
        */
        juce::TextEditor* progressionField() const
        {
            const auto shown = storedProgression();
            juce::TextEditor* found = nullptr;
            int matches = 0;

            std::function<void (juce::Component&)> visit = [&] (juce::Component& component)
            {
                for (auto* child : component.getChildren())
                {
                    if (auto* field = dynamic_cast<juce::TextEditor*> (child); field != nullptr && ! field->isMultiLine() && field->getText() == shown)
                    {
                        found = field;
                        ++matches;
                    }

                    visit (*child);
                }
            };

            visit (*window);
            return matches == 1 ? found : nullptr;
        }

        std::unique_ptr<CadrelleProcessor> processor;
        std::unique_ptr<CadrelleEditor> window;
    };

    bool skipUnlessReady (benchmark::State& state, const OpenSong& song)
    {
        if (song.isReady())
            return false;

        state.SkipWithError ("the song did not compile, or the window did not open");
        return true;
    }

    /** Two different 64-chord progressions in the canonical spelling, so each Return is a real
        change and the stored text can be compared with what was typed.
    */
    std::array<juce::String, 2> twoProgressions()
    {
        return { serializeProgressionTokens (parseProgressionTokens (progressionOf64Chords ({ "Dm", "G7", "Cmaj7", "A7" }, 0))),
                 serializeProgressionTokens (parseProgressionTokens (progressionOf64Chords ({ "Em7", "A7", "Dm7", "G7", "C6" }, 0))) };
    }

    //==============================================================================
    void editorIdleTick (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        OpenSong song;

        if (skipUnlessReady (state, song))
            return;

        auto& window = *song.window;
        juce::int64 allocatingTicks = 0, allocations = 0;

        {
            const AllocationCounter counter;
            auto before = counter.count();

            for (auto _ : state)
            {
                window.timerCallback (1);

                const auto after = counter.count();
                allocatingTicks += after != before ? 1 : 0;
                before = after;
            }

            allocations = counter.count();
        }

        if (allocationsCounted)
        {
            state.counters["allocations"] = benchmark::Counter ((double) allocations, benchmark::Counter::kAvgIterations);
            state.counters["allocatingTicks"] = (double) allocatingTicks;
        }
    }

    void editorTickAfterNewBank (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        OpenSong song;

        if (skipUnlessReady (state, song))
            return;

        auto& processor = *song.processor;
        auto& window = *song.window;
        const auto banksBefore = processor.getPublishedBankCount();

        for (auto _ : state)
        {
            state.PauseTiming();
            processor.requestRecompile();
            waitForPublishedBank (processor);
            state.ResumeTiming();

            window.timerCallback (1);
        }

        if (processor.getPublishedBankCount() - banksBefore < (juce::uint64) state.iterations())
            state.SkipWithError ("a recompile published no bank");
    }

    void editorFullRefresh (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        OpenSong song;

        if (skipUnlessReady (state, song))
            return;

        auto& window = *song.window;

        for (auto _ : state)
        {
            window.syncFromProcessor (CadrelleEditor::Refresh::full);

            // A full refresh writes the selected section back and so asks for a compile.
            state.PauseTiming();
            song.settle();
            state.ResumeTiming();
        }
    }

    /** The song's progression field, or nullptr with the benchmark skipped and told why. */
    juce::TextEditor* progressionFieldOrSkip (OpenSong& song, benchmark::State& state)
    {
        auto* field = song.isReady() ? song.progressionField() : nullptr;

        if (field == nullptr)
            state.SkipWithError ("no window, or no single progression field in it");

        return field;
    }

    void editorSubmit64Chords (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        OpenSong song;
        auto* field = progressionFieldOrSkip (song, state);

        if (field == nullptr)
            return;

        auto& window = *song.window;
        const auto texts = twoProgressions();
        size_t next = 0;

        for (auto _ : state)
        {
            // Typing is left out: the field takes the text without telling the window, as a
            // paste whose typing delay has not run yet.
            state.PauseTiming();
            field->setText (texts[next], false);
            state.ResumeTiming();

            window.textEditorReturnKeyPressed (*field);

            state.PauseTiming();
            song.settle();
            const auto stored = song.storedProgression() == texts[next];
            next = 1 - next;
            state.ResumeTiming();

            if (! stored)
            {
                state.SkipWithError ("Return did not store the typed progression");
                break;
            }
        }
    }

    void editorUndoStep32Sections (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        OpenSong song;
        auto* field = progressionFieldOrSkip (song, state);

        if (field == nullptr)
            return;

        auto& window = *song.window;
        const auto texts = twoProgressions();

        for (const auto& text : texts)
        {
            field->setText (text, false);
            window.textEditorReturnKeyPressed (*field);
            song.settle();
        }

        const juce::KeyPress undo ('z', juce::ModifierKeys::commandModifier, 0);
        const juce::KeyPress redo ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0);
        auto undoNext = true;

        for (auto _ : state)
        {
            window.keyPressed (undoNext ? undo : redo);

            state.PauseTiming();
            song.settle();
            const auto stepped = song.storedProgression() == texts[undoNext ? 0 : 1];
            undoNext = ! undoNext;
            state.ResumeTiming();

            if (! stepped)
            {
                state.SkipWithError ("the key did not step the history");
                break;
            }
        }
    }

    //==============================================================================
    // Section actions on the 32-section song, each timed from the user's gesture to the window
    // being up to date; the song is put back with the timer paused.
    SectionMode::SectionChain chainOf (OpenSong& song) { return song.processor->getSectionChain(); }

    void restoreSong (OpenSong& song, const SectionMode::SectionChain& chain)
    {
        song.processor->commitSectionChain (chain, 0, CadrelleProcessor::SelectedSection::apply);
        song.window->syncFromProcessor (CadrelleEditor::Refresh::full);
        song.settle();
    }

    void sectionSelect (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        OpenSong song;

        if (! song.isReady())
            return state.SkipWithError ("no window");

        CadrelleEditorProbe probe (*song.window);
        auto next = 1;

        for (auto _ : state)
        {
            probe.sectionRow().onSectionSelected (next);

            state.PauseTiming();
            song.settle();
            next = 1 - next;
            state.ResumeTiming();
        }
    }

    void sectionCopy (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        OpenSong song;

        if (! song.isReady())
            return state.SkipWithError ("no window");

        // 31 sections, so there is room for the copy.
        auto thirtyOne = chainOf (song);
        thirtyOne.remove (thirtyOne.size() - 1);
        restoreSong (song, thirtyOne);
        CadrelleEditorProbe probe (*song.window);

        for (auto _ : state)
        {
            probe.chooseFromSectionMenu (3, 2);

            state.PauseTiming();
            const auto copied = song.processor->getSectionChain().size() == thirtyOne.size() + 1;
            restoreSong (song, thirtyOne);
            state.ResumeTiming();

            if (! copied)
                return state.SkipWithError ("the section was not copied");
        }
    }

    void sectionDeleteConfirmed (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        OpenSong song;

        if (! song.isReady())
            return state.SkipWithError ("no window");

        const auto full = chainOf (song);
        CadrelleEditorProbe probe (*song.window);
        auto& question = probe.confirmationDialog();

        for (auto _ : state)
        {
            state.PauseTiming();
            probe.chooseFromSectionMenu (5, 3);
            auto answer = std::move (question.onConfirm);
            question.setVisible (false);
            state.ResumeTiming();

            answer();

            state.PauseTiming();
            const auto deleted = song.processor->getSectionChain().size() == full.size() - 1;
            restoreSong (song, full);
            state.ResumeTiming();

            if (! deleted)
                return state.SkipWithError ("the section was not deleted");
        }
    }

    //==============================================================================
    void playheadFrame (benchmark::State& state)
    {
        PlaybackStatus status;
        const auto publishedAt = juce::Time::getMillisecondCounterHiRes();
        status.publish ({ 0, 37.5, 256.0, 2.0, 512.0 / 48000.0, publishedAt });

        const PlayheadAnimation::Geometry geometry { 12.0f, 40.0f, 64.0, true };
        const juce::Rectangle<int> roll (0, 0, 2572, 300);
        auto shownBars = -1.0;
        int frame = 0;
        juce::int64 allocations = 0;

        {
            const AllocationCounter counter;

            for (auto _ : state)
            {
                // Frames land anywhere in the 16 ms after a publish, as a display's refresh does.
                const auto now = publishedAt + (double) (frame++ & 15);
                PlaybackStatus::Values values;
                const auto beats = status.read (values) ? PlayheadAnimation::beatsInViewedSection (values, 0, now) : -1.0;
                const auto bars = beats >= 0.0 ? beats * 0.25 : -1.0;
                const auto areas = PlayheadAnimation::repaintAreas (geometry, roll, shownBars, bars);
                benchmark::DoNotOptimize (areas);
                shownBars = bars;
            }

            allocations = counter.count();
        }

        if (shownBars < 0.0)
            state.SkipWithError ("the playhead was not shown in the playing section");

        if (allocationsCounted)
            state.counters["allocations"] = benchmark::Counter ((double) allocations, benchmark::Counter::kAvgIterations);
    }

    BENCHMARK (editorIdleTick)->Unit (benchmark::kMicrosecond);
    BENCHMARK (editorTickAfterNewBank)->Unit (benchmark::kMicrosecond);
    BENCHMARK (editorFullRefresh)->Unit (benchmark::kMicrosecond);
    BENCHMARK (editorSubmit64Chords)->Unit (benchmark::kMicrosecond);
    BENCHMARK (editorUndoStep32Sections)->Unit (benchmark::kMicrosecond);
    BENCHMARK (playheadFrame)->Unit (benchmark::kMicrosecond);
    BENCHMARK (sectionSelect)->Unit (benchmark::kMicrosecond);
    BENCHMARK (sectionCopy)->Unit (benchmark::kMicrosecond);
    BENCHMARK (sectionDeleteConfirmed)->Unit (benchmark::kMicrosecond);
}
