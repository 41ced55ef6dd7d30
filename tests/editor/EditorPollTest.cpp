// Replaces the global operator new and delete of this test binary, so the idle test can show
// that a poll tick with nothing to do allocates nothing on the message thread. Strings,
// functions and standard containers allocate through them; a juce::HeapBlock's malloc goes
// uncounted, as replacing the C functions is kept to the realtime binary, which runs nothing
// else. The counting is off unless a test switches it on for its own thread; sanitizer builds
// keep their own allocators and skip that one check.

#include "EditorProbe.h"
#include "engine/ChordSymbols.h"
#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeState.h"
#include "kit/theme/ThemeTestSupport.h"
#include "processor/HostParameterIds.h"
#include "processor/PlaybackTestSupport.h"
#include "sync/InstanceSync.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <thread>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // GCC announces its sanitizers through these macros, other compilers through __has_feature
    // below. The flag must end up as 0 or 1 on each path, because the blocks further down test its
    // value with #if.
    #define CADRELLE_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
        #define CADRELLE_COUNTS_ALLOCATIONS 0
    #endif
#endif

#ifndef CADRELLE_COUNTS_ALLOCATIONS
    // Also reached by a compiler that knows __has_feature but runs no sanitizer, since the branch
    // above then defines nothing.
    #define CADRELLE_COUNTS_ALLOCATIONS 1
#endif

namespace
{
    // One flag and one counter per thread, so what the generation thread allocates during a
    // measurement never reaches the test's count. Both are plain values with constant
    // initialisers, so reading them inside operator new allocates nothing itself.
    thread_local bool countingThisThread = false;
    thread_local int allocationsOnThisThread = 0;

    /** Counts the allocations the current thread makes while it lives. */
    struct ScopedAllocationCount
    {
        ScopedAllocationCount()
        {
            // Zeroed before the flag goes on, so a second scope in the same test starts afresh.
            // Scopes must not nest: an inner one would reset the outer count and end its counting.
            allocationsOnThisThread = 0;
            countingThisThread = true;
        }

        // Clears the flag only; the number stays until the next scope begins.
        ~ScopedAllocationCount() { countingThisThread = false; }

        int count() const noexcept { return allocationsOnThisThread; }
    };
}

#if CADRELLE_COUNTS_ALLOCATIONS
namespace
{
    // Shared by both replaced forms of new. The count goes up before malloc is tried, so a failing
    // request counts as well.
    void* allocateCounted (std::size_t size)
    {
        if (countingThisThread)
            ++allocationsOnThisThread;

        // malloc may return null for size 0, while operator new has to return a usable pointer, so
        // an empty request becomes one byte.
        if (auto* memory = std::malloc (size == 0 ? 1 : size))
            return memory;

        // These forms of operator new report failure by throwing; callers do not check for null.
        throw std::bad_alloc();
    }
}

void* operator new (std::size_t size) { return allocateCounted (size); }
void* operator new[] (std::size_t size) { return allocateCounted (size); }
// The memory came from malloc, so each form of delete has to hand it to free. Leaving one form to
// the library could pair malloc with a foreign deallocator. Null is fine for free, as it is for
// delete.
void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete[] (void* memory) noexcept { std::free (memory); }
// The compiler may call the sized forms where it knows the object's size. free needs no size, so
// it is ignored.
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { std::free (memory); }
#endif

namespace
{
    using namespace PlaybackTestSupport;
    using InstanceSync::Mode;

    // A function and not a constant, so the colour is read from the palette when asked for, and so
    // it fits the function pointer in the status cases below.
    juce::Colour quietColour() { return varnik::theme::palette().subtext1; }

    /** An editor opened on a processor whose sections were compiled first, the first one
        selected; the window's poll runs from its timer or from tick().
    */
    struct PolledEditor : EditorOnSections
    {
        // The default song, which several tests rely on by number: A has two chords and fills
        // beats 0 to 8, B has three and starts at beat 8.
        explicit PolledEditor (std::initializer_list<SectionMode::SectionData> sections = { sectionWith ("A", "C:1 G:1"),
                                                                                           sectionWith ("B", "Am:1 F:1 Dm:1") })
            : EditorOnSections (PlaybackTestSupport::chainOf (sections))
        {
        }

        /** As the section row's click does. */
        void choose (int index)
        {
            // The processor goes first, because the full sync then reads the new selection from
            // it.
            processor.selectSection (index);
            editor->syncFromProcessor (CadrelleEditor::Refresh::full);
        }

        // Puts the end of the hold in the past, so the next tick may replace whatever message
        // stands on the line.
        void endStatusHold() { probe->statusHoldUntilMs() = 0; }

        juce::Colour statusColour() { return probe->statusLabel().findColour (juce::Label::textColourId); }
        // The section being viewed and edited, which may differ from the processor's
        // playingSectionIndex.
        int selectedSection() const { return processor.copyPersistentState().selectedSectionViewIndex; }
    };
}

TEST (EditorPoll, TheStatusLineShowsTheCompileStateOnceNoMessageHoldsIt)
{
    struct Case
    {
        const char* name;
        const char* progression; // of the selected section
        bool notesSounding;
        bool recompilePending;
        const char* expected;
        // Called at the moment of the check, not when the table is built.
        juce::Colour (*colour)();
    };

    // The rows stack the conditions to pin their order: a pending recompile beats unrecognised
    // chords, these beat sounding notes, and Ready is left when none applies. The last row has all
    // three at once, so only the right order gives Compiling.
    const Case cases[] {
        { "nothing going on", "C:1 G:1", false, false, "Status: Ready", CadrelleUiColours::colorStatusSuccess },
        { "notes sounding", "C:1 G:1", true, false, "Status: Generating...", quietColour },
        { "unrecognised chords", "C:1 Xq:1 G:1 Zz7:1", false, false, "Status: Warning - Unrecognized: Xq, Zz7", CadrelleUiColours::colorWarningText },
        { "unrecognised chords outrank sounding notes", "C:1 Xq:1 G:1 Zz7:1", true, false, "Status: Warning - Unrecognized: Xq, Zz7", CadrelleUiColours::colorWarningText },
        { "a pending recompile outranks everything", "C:1 Xq:1 G:1 Zz7:1", true, true, "Status: Compiling...", quietColour },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PolledEditor open ({ sectionWith ("A", c.progression), sectionWith ("B", "Am:1") });
        // Declared after the editor's processor, so the host that plays it is destroyed first.
        std::unique_ptr<TestHost> host;

        if (c.notesSounding)
        {
            host = std::make_unique<TestHost> (open.processor);
            // Beat 0.5 lies inside the first chord. No later block follows, so nothing moves
            // playback past that chord before the tick looks.
            host->block (0.5, 512);
            ASSERT_TRUE (open.processor.chordNotesSounding.load());
        }

        // A message left over from opening the window would otherwise hide the compile state under
        // test.
        open.endStatusHold();

        if (c.recompilePending)
        {
            // The compile started by opening must be finished first, so that the pending request
            // seen by the tick is the one made below.
            ASSERT_TRUE (ProcessorTestSupport::waitForPublishedBank (open.processor));

            // The generation thread copies the state under its lock before it compiles, so
            // while this thread holds that lock the request stays pending through the tick;
            // the lock is recursive, so the window's own reads on this thread pass.
            open.processor.readStoredState ([&open] (const CadrelleProcessor::PersistentState&)
            {
                open.processor.requestRecompile();
                open.tick();
            });
        }
        else
        {
            // Without the wait the tick could still find the opening compile under way and show
            // Compiling.
            ASSERT_TRUE (ProcessorTestSupport::waitForPublishedBank (open.processor));
            open.tick();
        }

        EXPECT_EQ (open.status(), juce::String (c.expected));
        EXPECT_EQ (open.statusColour(), c.colour());
    }
}

TEST (EditorPoll, AMessageHoldsTheLineForTwoSecondsAndThenTheCompileStateReturns)
{
    PolledEditor open;
    open.endStatusHold();
    open.tick();
    ASSERT_EQ (open.status(), "Status: Ready");

    // A rename changes the song and requests a recompile, so the ticks meanwhile have work.
    const auto renamedFrom = (juce::int64) juce::Time::getMillisecondCounter();
    open.probe->sectionRenameDialog().onRename (0, "Verse");
    const auto renamedBy = (juce::int64) juce::Time::getMillisecondCounter();
    ASSERT_EQ (open.status(), "Status: Section renamed");
    // The exact moment of the rename is unknown, but it lies between the two clock readings, so
    // the deadline lies between both plus 2000. With readings of 10000 and 10003 the hold must end
    // from 12000 to 12003.
    EXPECT_GE ((juce::int64) open.probe->statusHoldUntilMs(), renamedFrom + 2000);
    EXPECT_LE ((juce::int64) open.probe->statusHoldUntilMs(), renamedBy + 2000);

    // A hold no pause of a loaded machine outlasts: the ticks, not the clock, are under test.
    open.probe->statusHoldUntilMs() = juce::Time::getMillisecondCounter() + 3600 * 1000;
    // This tick may meet the recompile still pending, while those after the wait meet a finished
    // bank. The message has to survive both.
    open.tick();
    EXPECT_TRUE (ProcessorTestSupport::waitForPublishedBank (open.processor));
    for (int tick = 0; tick < 3; ++tick)
        open.tick();
    EXPECT_EQ (open.processor.getSectionChain()[0].name, "Verse");
    EXPECT_EQ (open.status(), "Status: Section renamed") << "several ticks later the message still holds the line";

    // The hold now ends at once. No tick is called here, so the return to Ready has to come from
    // the window's own poll while settleUntil waits.
    open.probe->statusHoldUntilMs() = juce::Time::getMillisecondCounter();
    EXPECT_TRUE (settleUntil ([&open] { return open.status() == "Status: Ready"; }));
    EXPECT_EQ (open.statusColour(), CadrelleUiColours::colorStatusSuccess());
}

TEST (EditorPoll, AProjectAppliedFromOutsideIsAnnouncedAndIsOneUndoStep)
{
    PolledEditor open;
    // Lets the window take in the opening state, so that the change applied below is the only news
    // for the next tick.
    open.tick();
    const auto before = open.processor.getSectionChain();
    const auto stepsBefore = open.probe->progressionHistory().undoStack.size();

    // As the MCP bridge does: the exported project, changed, applied through the processor.
    auto project = open.processor.exportPortableProject();
    // A reference into the array the project itself holds, so the edits below change the project
    // that is applied.
    auto& sections = *project["sections"].getArray();
    sections[0].getDynamicObject()->setProperty ("progression", "Em:1 Am:1");
    sections[1].getDynamicObject()->setProperty ("name", "Bridge");
    ASSERT_EQ (open.processor.applyPortableProject (project), juce::String());

    open.tick();
    EXPECT_EQ (open.status(), "Status: Updated by Varnik MCP");
    EXPECT_EQ (open.statusColour(), CadrelleUiColours::colorAccentText());
    EXPECT_EQ (open.probe->sectionRow().sections[1].name, "Bridge") << "the window shows the new song";

    // More messages and ticks give the window a chance to drop the message or to record the same
    // change again. The undo count below rises by exactly one although two sections changed.
    settle();
    open.tick();
    open.tick();
    EXPECT_EQ (open.status(), "Status: Updated by Varnik MCP") << "held";
    EXPECT_EQ (open.probe->progressionHistory().undoStack.size(), stepsBefore + 1);

    EXPECT_TRUE (open.editor->keyPressed (undoKey));
    const auto after = open.processor.getSectionChain();
    // Must stop the test on a mismatch, because the loop indexes both chains by the size of the
    // first.
    ASSERT_EQ (after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ (after[i].name, before[i].name) << i;
        EXPECT_EQ (after[i].progression, before[i].progression) << i;
    }
}

TEST (EditorPoll, ALeaderWhoseLeadershipWasTakenSwitchesToOffAndSaysSo)
{
    PolledEditor open;
    ASSERT_TRUE (open.processor.setSyncMode (Mode::leader));
    settle();
    open.tick();
    // The window has to show the leader state first, otherwise the buttons checked at the end
    // would prove no change.
    ASSERT_TRUE (dynamic_cast<juce::Button&> (*open.probe->child ("syncLeader")).getToggleState());

    // A second instance on this machine takes the lead by force.
    CadrelleProcessor other;
    // Nothing here informs the first instance; its window has to discover the loss during a tick.
    ASSERT_TRUE (other.getInstanceSync().takeOverLeadership());

    // Ticks a poll period apart with no other message run between them: the leader's own
    // heartbeat or publish, which would notice the loss first, waits.
    const auto taken = [&open] { return open.status() == "Status: Sync leadership was taken over"; };
    const auto start = juce::Time::getMillisecondCounter();
    // The unsigned difference stays right when the counter wraps: from 4294967290 to 10 it gives
    // 16 ms. The limit turns a missing message into a failed check, not an endless loop.
    while (! taken() && juce::Time::getMillisecondCounter() - start < (juce::uint32) TestWaits::patientMs)
    {
        // Sleeping runs no message loop, so timers stay quiet. With a look at the leadership every
        // quarter second, about every eighth tick of 33 ms does one.
        juce::Thread::sleep (33);
        open.tick();
    }

    EXPECT_TRUE (taken());
    EXPECT_EQ (open.statusColour(), CadrelleUiColours::colorWarningText());
    // The live mode and the mode kept in the stored state both have to change, and the buttons
    // below with them.
    EXPECT_EQ (open.processor.getSyncMode(), Mode::off);
    EXPECT_EQ (open.processor.copyPersistentState().syncMode, (int) Mode::off);
    EXPECT_TRUE (dynamic_cast<juce::Button&> (*open.probe->child ("syncOff")).getToggleState());
    EXPECT_FALSE (dynamic_cast<juce::Button&> (*open.probe->child ("syncLeader")).getToggleState());
}

TEST (EditorPoll, ALeaderDemotedByItsOwnHeartbeatStillSaysItsLeadershipWasTaken)
{
    PolledEditor open;
    ASSERT_TRUE (open.processor.setSyncMode (Mode::leader));
    settle();
    open.tick();

    CadrelleProcessor other;
    ASSERT_TRUE (other.getInstanceSync().takeOverLeadership());

    // The leader's heartbeat runs every two seconds and the window looks every quarter second:
    // here the heartbeat comes first.
    open.processor.getInstanceSync().getCoordinator().timerCallback();
    // The mode is already off before the window has looked, so the window cannot find the loss by
    // checking a mode that still says leader. It must announce it all the same.
    ASSERT_EQ (open.processor.getSyncMode(), Mode::off);

    EXPECT_TRUE (settleUntil ([&open] { return open.status() == "Status: Sync leadership was taken over"; }));
    EXPECT_EQ (open.statusColour(), CadrelleUiColours::colorWarningText());
}

namespace
{
    /** Plays A, B and C on Auto-Advance and checks that the window follows each new playing
        section once, keeps a hand pick while the same section plays, and leaves the selector
        on Auto-Advance. On the timeline A takes beats 0 to 8, B 8 to 12 and C 12 to 16.
    */
    void expectFollowingOnAutoAdvance (const std::function<void (PolledEditor&)>& chooseAutoAdvance)
    {
        PolledEditor open ({ sectionWith ("A", "C:1 G:1"), sectionWith ("B", "Am:1"), sectionWith ("C", "F:1") });
        // The caller decides how Auto-Advance is chosen, by button or by host parameter, so both
        // ways pass through the same checks.
        chooseAutoAdvance (open);
        // triggerClick delivers its click through the message queue, so the choice arrives only
        // once messages have run.
        settle();
        ASSERT_TRUE (open.processor.isAutoAdvanceParameterSelected());

        TestHost host (open.processor);
        // The block comes first, because it moves playback on and the tick then looks at the
        // section that is playing.
        const auto playAt = [&] (double ppq)
        {
            host.block (ppq, 512);
            open.tick();
        };

        playAt (1.0);
        EXPECT_EQ (open.selectedSection(), 0);

        playAt (8.5);
        ASSERT_EQ (open.processor.playingSectionIndex.load(), 1);
        EXPECT_EQ (open.selectedSection(), 1) << "the window follows to the playing section";
        EXPECT_EQ (open.probe->sectionRow().selectedIndex, 1);
        EXPECT_TRUE (open.processor.isAutoAdvanceParameterSelected()) << "following is no section choice";

        // Read after the follow to B, so only a repeated selection during the next blocks could
        // change it. All four positions lie inside B.
        const auto revision = open.processor.getStateRevision();
        for (const auto ppq : { 8.6, 8.7, 9.0, 9.5 })
            playAt (ppq);
        EXPECT_EQ (open.processor.getStateRevision(), revision) << "the same section playing on is not selected again";

        // Picks C by hand while B plays. The positions below end at 11.5, short of B's end at 12,
        // so no change of section gives a reason to follow.
        open.choose (2);
        for (const auto ppq : { 9.6, 10.0, 10.5, 11.0, 11.5 })
            playAt (ppq);
        EXPECT_EQ (open.processor.playingSectionIndex.load(), 1) << "a pick on Auto-Advance changes what is edited, not what plays";
        EXPECT_EQ (open.selectedSection(), 2) << "a hand pick stays while the same section plays";

        // The song is 16 beats long, so 16.5 wraps to beat 0.5 in A. Playback goes straight from B
        // to A, and the view must leave the hand-picked C.
        playAt (16.5);
        ASSERT_EQ (open.processor.playingSectionIndex.load(), 0);
        EXPECT_EQ (open.selectedSection(), 0) << "the next change is followed again";
        EXPECT_TRUE (open.processor.isAutoAdvanceParameterSelected());
        EXPECT_TRUE (open.probe->autoAdvanceButton().getToggleState());
    }
}

TEST (EditorPoll, AutoAdvanceSelectsEachNewPlayingSectionOnceAndKeepsAHandPick)
{
    expectFollowingOnAutoAdvance ([] (PolledEditor& open) { open.probe->autoAdvanceButton().triggerClick(); });
}

TEST (EditorPoll, FollowingThePlayingSectionKeepsAHostSelectorOnAutoAdvance)
{
    expectFollowingOnAutoAdvance ([] (PolledEditor& open)
    {
        // 1.0 is the top of the selector's range, which the processor reads as Auto-Advance; the
        // shared helper asserts this before it plays.
        ProcessorTestSupport::sectionParameterOf (open.processor).setValueNotifyingHost (1.0f);
    });
}

TEST (EditorPoll, HostVoicingAndLegatoShowWithoutTheWindowStoringThemAgain)
{
    struct Movement
    {
        juce::uint64 recompiles = 0, stateChanges = 0;
    };

    // As a host does it: from its own thread.
    const auto hostChanges = [] (CadrelleProcessor& processor)
    {
        std::thread host ([&processor]
        {
            auto& voicing = ProcessorTestSupport::hostParameter (processor, HostParameterIds::bodyVoicing);
            auto& legato = ProcessorTestSupport::hostParameter (processor, HostParameterIds::bodyLegato);
            // Hosts speak in values from 0 to 1, so the plain value 5 is converted through the
            // parameter's own range.
            voicing.setValueNotifyingHost (voicing.convertTo0to1 (5.0f));
            // Flipped from the stored value, so the legato change is a real one whatever the
            // default is.
            legato.setValueNotifyingHost (processor.copyPersistentState().bodyLegato ? 0.0f : 1.0f);
        });
        // Both values are set when this returns, so measuring never goes on with a half-made
        // change.
        host.join();
    };

    // Runs the same steps with and without a window and returns how far the two revision counters
    // moved. The readings are taken before the host's change, so the change itself counts in both
    // runs.
    const auto measure = [&hostChanges] (CadrelleProcessor& processor, const std::function<bool()>& shown, const std::function<void()>& tickTheWindow)
    {
        const auto wasLegato = processor.copyPersistentState().bodyLegato;
        const auto recompiles = processor.getRecompileRevision();
        const auto stateChanges = processor.getStateRevision();

        hostChanges (processor);
        EXPECT_TRUE (settleUntil ([&]
        {
            const auto state = processor.copyPersistentState();
            return state.bodyVoicing == 5 && state.bodyLegato != wasLegato && shown();
        }));

        // Extra ticks after the values have arrived, so a window that stored them back would have
        // time to do so.
        for (int tick = 0; tick < 5; ++tick)
            tickTheWindow();

        // Requests still waiting in the message queue are run before the counters are read again.
        settle();

        return Movement { processor.getRecompileRevision() - recompiles, processor.getStateRevision() - stateChanges };
    };

    // The baseline: the same two sections and the same host changes, but no editor. Whatever moves
    // here is the processor's own work.
    Movement closed;
    {
        const EditorFixtureSettings settings;
        CadrelleProcessor processor;
        SectionMode::SectionChain chain;
        chain.add (sectionWith ("A", "C:1 G:1"));
        chain.add (sectionWith ("B", "Am:1 F:1 Dm:1"));
        processor.commitSectionChain (chain, 0, CadrelleProcessor::SelectedSection::apply);
        ASSERT_TRUE (ProcessorTestSupport::waitForPublishedBank (processor));
        // Lets the remaining work of start-up pass before the first reading, so it is not charged
        // to the host's change.
        settle (100);
        closed = measure (processor, [] { return true; }, [] {});
    }

    PolledEditor open;
    ASSERT_TRUE (ProcessorTestSupport::waitForPublishedBank (open.processor));
    settle (100);
    const auto legatoBefore = open.probe->legatoButton().getToggleState();
    // The combo's item IDs run one above the parameter, so voicing 5 shows as ID 6. For legato
    // only the flip is known, hence the comparison with the earlier toggle state.
    const auto opened = measure (open.processor, [&open, legatoBefore]
    {
        return open.probe->bodyVoicingCombo().getSelectedId() == 6 && open.probe->legatoButton().getToggleState() != legatoBefore;
    }, [&open] { open.tick(); });

    // Guards the comparison below, since two zeros would also be equal and would show nothing.
    EXPECT_GT (closed.recompiles, 0u);
    EXPECT_EQ (opened.recompiles, closed.recompiles) << "the window requested recompiles of its own";
    EXPECT_EQ (opened.stateChanges, closed.stateChanges) << "the window stored the host's values again";
    EXPECT_EQ (open.probe->bodyVoicingKnob().getValue(), 6.0);
}

TEST (EditorPoll, AnIdleTickRepaintsAndAllocatesNothing)
{
    PolledEditor open;
    auto* repaints = new RepaintCounter();
    // Setting an image replaces the one already there, so the editor must not be using one of its
    // own.
    ASSERT_EQ (open.editor->getCachedComponentImage(), nullptr);
    // A hidden component drops its repaint requests before they reach the cached image, and the
    // counter would then read 0 whatever the ticks did.
    open.editor->setVisible (true);
    open.editor->setCachedComponentImage (repaints); // the editor owns it from here

    ASSERT_TRUE (ProcessorTestSupport::waitForPublishedBank (open.processor));
    // The hold is ended and two ticks run to absorb the work left from opening, so the measured
    // ticks start at rest.
    open.endStatusHold();
    open.tick();
    open.tick();

    const auto syncs = open.editor->getSyncCount();
    const auto chords = symbolsOf (open.probe->pianoRoll().chords);
    const auto tokens = open.probe->progressionStrip().tokens.size();
    const auto status = open.status();
    // Drops the repaints of the warm-up. The pointer stays usable because the editor keeps the
    // counter alive.
    repaints->requests = 0;

    // The leader file is looked at four times a second; these ticks take far less.
    open.probe->lastLeaderCheckMs() = juce::Time::getMillisecondCounter();

    int allocations = 0;
    {
        // Only the ticks stand inside this scope. The expectations come after it, as their strings
        // and messages could allocate and be counted.
        const ScopedAllocationCount counting;
        for (int i = 0; i < 200; ++i)
            open.tick();
        allocations = counting.count();
    }

    EXPECT_EQ (repaints->requests, 0);
    EXPECT_EQ (open.editor->getSyncCount(), syncs);
    EXPECT_EQ (symbolsOf (open.probe->pianoRoll().chords), chords);
    EXPECT_EQ (open.probe->progressionStrip().tokens.size(), tokens);
    EXPECT_EQ (open.status(), status);

    // Both counters do see a tick with work: a change of the song.
    SectionMode::SectionChain changed;
    changed.add (sectionWith ("A", "Em:1"));
    changed.add (sectionWith ("B", "Am:1"));
    open.processor.setSectionChain (changed);
    ASSERT_TRUE (ProcessorTestSupport::waitForPublishedBank (open.processor));

    int allocationsOfWork = 0;
    {
        const ScopedAllocationCount counting;
        open.tick();
        allocationsOfWork = counting.count();
    }

    // The counterpart to the zeros above: without a tick that does register, a counter that never
    // worked would pass as an idle window.
    EXPECT_GT (repaints->requests, 0);

#if CADRELLE_COUNTS_ALLOCATIONS
    EXPECT_EQ (allocations, 0);
    EXPECT_GT (allocationsOfWork, 0);
#else
    juce::ignoreUnused (allocations, allocationsOfWork);
    // Comes last because it leaves the test; the repaint and sync checks above have then already
    // run in sanitizer builds too.
    GTEST_SKIP() << "the sanitizers bring their own allocators, so allocations are not counted here";
#endif
}

TEST (EditorPoll, ThePianoRollShowsTheViewedSectionWhileAnotherPlays)
{
    PolledEditor open;
    TestHost host (open.processor);

    host.block (0.5, 512);
    open.choose (1);
    ASSERT_TRUE (ProcessorTestSupport::waitForPublishedBank (open.processor));
    // Still inside A, after B was chosen and compiled, so the viewed and the playing section
    // differ when the tick looks.
    host.block (0.6, 512);
    open.tick();

    ASSERT_EQ (open.processor.playingSectionIndex.load(), 0) << "A plays on until its end";
    const auto viewed = open.processor.getActiveBank()->snapshotFor (1);
    // Without this a missing snapshot would equal an empty roll, and the next check would pass on
    // two nulls.
    ASSERT_NE (viewed, nullptr);
    // Compares pointers: the roll has to hold the very snapshot of the active bank for section 1,
    // not one with equal content.
    EXPECT_EQ (open.probe->pianoRoll().shownSnapshot, viewed);
    EXPECT_EQ (symbolsOf (open.probe->pianoRoll().chords), juce::StringArray ("Am", "F", "Dm"));
    EXPECT_EQ (open.probe->progressionStrip().chordTimings.size(), 3u);
}

TEST (EditorPoll, ThePlayheadShowsOnlyOnThePlayingSection)
{
    PolledEditor open;
    TestHost host (open.processor);
    auto& roll = open.probe->pianoRoll();

    host.block (1.0, 512);
    open.tick();
    open.probe->animatePlayhead();
    // Beat 1 at four beats a bar is 0.25 bars. The bounds of 0.2 and 0.35 stand for beats 0.8 and
    // 1.4, leaving room for the block's length and for time passing before the animation step.
    EXPECT_GT (roll.playheadBars, 0.2) << "A plays and is viewed";
    EXPECT_LT (roll.playheadBars, 0.35);

    open.choose (1);
    host.block (1.05, 512);
    open.tick();
    ASSERT_EQ (open.processor.playingSectionIndex.load(), 0);
    open.probe->animatePlayhead();
    // -1 stands for no playhead; shown positions start at 0.
    EXPECT_EQ (roll.playheadBars, -1.0) << "B is viewed while A plays";

    host.block (8.1, 512);
    open.tick();
    ASSERT_EQ (open.processor.playingSectionIndex.load(), 1);
    open.probe->animatePlayhead();
    EXPECT_GE (roll.playheadBars, 0.0) << "B plays and is viewed";

    // The last argument stops the transport. No tick follows, so the animation step alone has to
    // take the playhead away.
    host.block (8.2, 512, false);
    open.probe->animatePlayhead();
    EXPECT_EQ (roll.playheadBars, -1.0) << "stopped";
}

TEST (EditorPoll, AnAvailableUpdateLeavesTheTickIdle)
{
    PolledEditor open;
    // Plants the finished result directly, so the notice depends on no real update check.
    open.processor.getUpdateChecker().setSnapshot ({ varnik::UpdateChecker::updateAvailable, "9.9.9", "https://example.com/download", {} });
    settle (80);
    open.endStatusHold();
    open.tick();
    ASSERT_EQ (open.status(), "Update available: v9.9.9");

    auto* repaints = new RepaintCounter();
    open.editor->setVisible (true);
    open.editor->setCachedComponentImage (repaints);
    // Moves the last look at the leader file to now, so the next one, a quarter second away, does
    // not fall among the measured ticks.
    open.probe->lastLeaderCheckMs() = juce::Time::getMillisecondCounter();
    open.tick();
    open.tick();
    // Two ticks have passed since the counter was put in; their repaints are dropped before
    // measuring.
    repaints->requests = 0;
    const auto syncs = open.editor->getSyncCount();
    int allocations = 0;
    {
        const ScopedAllocationCount counting;
        for (int i = 0; i < 50; ++i)
            open.tick();
        allocations = counting.count();
    }

    EXPECT_EQ (repaints->requests, 0) << "the notice stands without a tick of work";
    EXPECT_EQ (open.editor->getSyncCount(), syncs);
    EXPECT_EQ (open.status(), "Update available: v9.9.9");

#if CADRELLE_COUNTS_ALLOCATIONS
    EXPECT_EQ (allocations, 0) << "each tick ends at its key";
#else
    juce::ignoreUnused (allocations);
#endif
}

TEST (EditorPoll, AStateTheHostRestoresIsShownWholeAndIsOneUndoStep)
{
    PolledEditor open;
    open.tick();

    // Another song, saved by another instance and handed over as a host restores a project.
    CadrelleProcessor other;
    SectionMode::SectionChain song;
    song.add (sectionWith ("Intro", "Em:1 C:1"));
    song.add (sectionWith ("Verse", "G:1"));
    song.add (sectionWith ("Outro", "D:1"));
    other.commitSectionChain (song, 0, CadrelleProcessor::SelectedSection::apply);
    juce::MemoryBlock saved;
    other.getStateInformation (saved);

    // Called directly on the processor with the window open, so the window learns of the new song
    // only through its poll.
    open.processor.setStateInformation (saved.getData(), (int) saved.getSize());
    ASSERT_TRUE (ProcessorTestSupport::waitForPublishedBank (open.processor));
    open.tick();

    EXPECT_EQ (open.probe->sectionRow().sections.size(), 3) << "the row shows the restored song";
    // The song was saved with section 0 selected, so the editor shows Intro's text and the strip
    // its two chords.
    EXPECT_EQ (open.probe->progressionEditor().getText(), "Em:1 C:1");
    EXPECT_EQ (open.probe->progressionStrip().tokens.size(), 2u);

    // A single undo has to go from three sections back to two, which fails if the restore was
    // recorded in several steps or not at all.
    open.editor->keyPressed (undoKey);
    EXPECT_EQ (open.processor.getSectionChain().size(), 2) << "one undo gives the song from before the restore";
}

TEST (EditorPoll, ShrinkingTheSongLeavesASectionSelectorOffAutoAdvance)
{
    PolledEditor open ({ sectionWith ("A", "C:1"), sectionWith ("B", "F:1"), sectionWith ("C", "G:1") });
    open.processor.selectSection (2);
    auto& selector = ProcessorTestSupport::sectionParameterOf (open.processor);
    // With three sections the selector has four steps, 0, 1/3, 2/3 and 1, the last being
    // Auto-Advance. C has index 2 and so sits at 2/3.
    ASSERT_FLOAT_EQ (selector.getValue(), 2.0f / 3.0f);

    SectionMode::SectionChain one;
    one.add (sectionWith ("Hook", "Am:1"));
    // With one section only the steps 0 and 1 remain, and the old 2/3 lies nearer to 1, which is
    // Auto-Advance. The import therefore has to move the selector to the section it selects, here
    // 0.
    open.processor.commitImportedSectionChain (one, 0);

    EXPECT_FALSE (open.processor.isAutoAdvanceParameterSelected()) << "C's step read against one section is not Auto-Advance";
    EXPECT_FLOAT_EQ (selector.getValue(), 0.0f);
}
