/*
 * Runs whole processors that share one leader file and checks that the running sync mode, the
 * saved state and the host's parameter agree after each switch, save and restore. Several tests
 * play the host on a second thread; some of these hold the leader lock, so that the switch on the
 * message thread stops half way and a save or restore can be made at that point. Others follow the
 * publishing path from a change, through the build and the worker's write, to the leader file and
 * to a following processor. The message loop runs only where a test pumps it, which is what lets a
 * test fix the order of events.
 */
#include "SyncTestSupport.h"

#include "io/JsonText.h"
#include "io/ScopedAppDataFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace
{
    using namespace SyncTestSupport;
    using InstanceSync::Mode;
    using ProcessorTestSupport::waitForPublishedBank;

    // Tests make their own processors, since some need two at once or load one's saved state into
    // others. The folder belongs to the fixture, so it outlives the processors local to a test
    // body.
    class InstanceSyncAdapter : public ProcessorTestSupport::MessageThreadTest
    {
    protected:
        ScopedAppDataFolder appData;
    };

    // Entering Follower puts the instance's own song into preFollowerState; leaving brings back
    // its sections, progression and selection and empties that field. The instance id stays the
    // same throughout.
    TEST_F (InstanceSyncAdapter, FollowingSavesTheSongAndLeavingBringsItBackWhole)
    {
        CadrelleProcessor processor;
        giveSong (processor, { "Intro", "Verse", "Chorus" }, 1);
        processor.setProgression ("Dm7 G7");
        // Taken before following starts, as the reference for what leaving has to bring back.
        const auto own = processor.copyPersistentState();

        ASSERT_TRUE (processor.setSyncMode (Mode::follower));
        auto following = processor.copyPersistentState();
        EXPECT_EQ (following.syncMode, 2);
        ASSERT_TRUE (following.preFollowerState.isValid());

        // What a leader's song would do to this instance.
        giveSong (processor, { "Other" }, 0);

        ASSERT_TRUE (processor.setSyncMode (Mode::off));
        const auto back = processor.copyPersistentState();
        EXPECT_EQ (sectionNamesOf (back), sectionNamesOf (own));
        EXPECT_EQ (back.progression, own.progression);
        EXPECT_EQ (back.selectedSectionViewIndex, 1);
        EXPECT_EQ (back.syncMode, 0);
        EXPECT_EQ (back.syncInstanceId, own.syncInstanceId);
        // The saved song is used up by the restore. If it stayed, the state would still carry a
        // song to return to although nothing is being followed.
        EXPECT_FALSE (back.preFollowerState.isValid());

        // The same mode again changes nothing.
        const auto revision = ProcessorTestSupport::stateRevisionOf (processor);
        EXPECT_TRUE (processor.setSyncMode (Mode::off));
        EXPECT_EQ (ProcessorTestSupport::stateRevisionOf (processor), revision);
    }

    // Goes from Follower to Leader and back. The followed song must be dropped before the first
    // publish, and the instance's own song must be saved again when it stops leading.
    TEST_F (InstanceSyncAdapter, LeaderAndFollowerSwitchesPublishTheRightSongAndTidyTheLeaderFile)
    {
        CadrelleProcessor processor;
        giveSong (processor, { "Intro", "Verse" }, 0);

        ASSERT_TRUE (processor.setSyncMode (Mode::follower));
        giveSong (processor, { "Followed" }, 0);

        // Follower to Leader: the restored song is what gets published.
        ASSERT_TRUE (processor.setSyncMode (Mode::leader));
        // Read without pumping messages, so the switch must have written the file by the time it
        // returned.
        const auto led = leaderFileOf (processor);
        ASSERT_TRUE (led.valid);
        // The file names its leader by run id, because the persistent id can be shared by
        // instances loaded from the same saved state.
        EXPECT_EQ (led.leaderId, syncOf (processor).getRunId());
        EXPECT_EQ (sectionNamesOf (led.payload), juce::StringArray ({ "Intro", "Verse" }));

        // Leader to Follower: the file goes and the leader's own song is saved.
        ASSERT_TRUE (processor.setSyncMode (Mode::follower));
        EXPECT_FALSE (InstanceSync::CadrelleInstanceSync::defaultLeaderFile().exists());
        const auto saved = CadrelleProcessor::persistentStateFromValueTree (processor.copyPersistentState().preFollowerState);
        EXPECT_EQ (sectionNamesOf (saved), juce::StringArray ({ "Intro", "Verse" }));
        // The instance was leading when this song was saved, yet the copy records Off.
        EXPECT_EQ (saved.syncMode, 0);
    }

    // A refused leader must be back at Off in all three places: the running mode, the saved state
    // and the host's parameter. The same holds for a leader that loses the lead to a take-over.
    TEST_F (InstanceSyncAdapter, OnlyOneLeaderAndALostLeaderRecordsOff)
    {
        CadrelleProcessor first, second;
        ASSERT_TRUE (first.setSyncMode (Mode::leader));

        EXPECT_FALSE (second.setSyncMode (Mode::leader));
        EXPECT_EQ (second.getSyncMode(), Mode::off);
        EXPECT_EQ (second.copyPersistentState().syncMode, 0);
        EXPECT_EQ (ProcessorTestSupport::plainValueOf (second, "syncMode"), 0);
        // Only a leader other than the instance itself counts, so the one that leads answers
        // false.
        EXPECT_TRUE (second.hasActiveExternalLeader());
        EXPECT_FALSE (first.hasActiveExternalLeader());

        ASSERT_TRUE (syncOf (second).takeOverLeadership());
        EXPECT_EQ (second.copyPersistentState().syncMode, 1);

        // The old leader finds out about its loss in its own timer callback, called here directly
        // so that the test need not wait for the timer.
        syncOf (first).getCoordinator().timerCallback();
        EXPECT_EQ (first.getSyncMode(), Mode::off);
        EXPECT_EQ (first.copyPersistentState().syncMode, 0);
        EXPECT_EQ (ProcessorTestSupport::plainValueOf (first, "syncMode"), 0);
    }

    // A freshly loaded instance takes its mode and id from the document. Once the mode has been
    // changed at run time, a later load of the same document leaves both as they are.
    TEST_F (InstanceSyncAdapter, HostStatesBringTheirModeBackUntilTheModeIsChangedAtRunTime)
    {
        juce::MemoryBlock savedAsFollower;
        juce::String persistentId;

        {
            // This instance is gone before its document is loaded, so the ids compared below
            // belong to instances that are alive together.
            CadrelleProcessor processor;
            giveSong (processor, { "Mine" }, 0);
            ASSERT_TRUE (processor.setSyncMode (Mode::follower));
            processor.getStateInformation (savedAsFollower);
            persistentId = processor.copyPersistentState().syncInstanceId;
        }

        CadrelleProcessor loaded, twin;
        loaded.setStateInformation (savedAsFollower.getData(), (int) savedAsFollower.getSize());
        twin.setStateInformation (savedAsFollower.getData(), (int) savedAsFollower.getSize());

        EXPECT_EQ (loaded.getSyncMode(), Mode::follower);
        EXPECT_TRUE (loaded.copyPersistentState().preFollowerState.isValid());
        EXPECT_EQ (loaded.copyPersistentState().syncInstanceId, persistentId);
        // Both were loaded from one document and so share the persistent id. The run id must still
        // differ, or the two could not be told apart in the leader file.
        EXPECT_EQ (syncOf (twin).getPersistentInstanceId(), syncOf (loaded).getPersistentInstanceId());
        EXPECT_NE (syncOf (twin).getRunId(), syncOf (loaded).getRunId());

        // Leaving Follower restores the song saved with the state.
        ASSERT_TRUE (loaded.setSyncMode (Mode::off));
        EXPECT_EQ (sectionNamesOf (loaded.copyPersistentState()), juce::StringArray ({ "Mine" }));

        // From now on a host load keeps the running mode and id.
        const auto runningId = loaded.copyPersistentState().syncInstanceId;
        // The document says Follower but the instance was set to Off at run time, so the load must
        // not make it follow again.
        loaded.setStateInformation (savedAsFollower.getData(), (int) savedAsFollower.getSize());
        EXPECT_EQ (loaded.getSyncMode(), Mode::off);
        EXPECT_EQ (loaded.copyPersistentState().syncInstanceId, runningId);
    }

    // The host's newest value must win over the running mode, even when a save and a restore come
    // before the message thread has noticed it. Each direction is run with the restore on either
    // thread.
    TEST_F (InstanceSyncAdapter, ARestoreKeepsTheSyncModeTheHostSetAMomentBefore)
    {
        using ProcessorTestSupport::hostSets;
        using ProcessorTestSupport::plainValueOf;

        const struct
        {
            Mode running, setByHost;
            bool restoreOnMessageThread;
        } cases[] {
            { Mode::leader, Mode::off, false },
            { Mode::leader, Mode::off, true },
            { Mode::off, Mode::leader, false },
            { Mode::off, Mode::leader, true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String ("running ") + juce::String ((int) c.running) + ", host sets " + juce::String ((int) c.setByHost)
                          + (c.restoreOnMessageThread ? ", restored on the message thread" : ", restored on the host's thread"));
            CadrelleProcessor processor;
            giveSong (processor, { "Verse", "Chorus" }, 0);

            // Set at run time, so a restore keeps the running mode.
            ASSERT_TRUE (processor.setSyncMode (Mode::leader));
            // Asking for the mode already running changes nothing, so the call above makes the
            // run-time change and this one moves on to the mode the case starts from.
            ASSERT_TRUE (processor.setSyncMode (c.running));

            // The host sets the mode and saves at once on its own thread, before the message
            // thread has picked the change up.
            juce::MemoryBlock document;
            std::thread hostThread ([&]
            {
                hostSets (processor, "syncMode", (float) c.setByHost);
                processor.getStateInformation (document);

                if (! c.restoreOnMessageThread)
                    processor.setStateInformation (document.getData(), (int) document.getSize());
            });
            // The message thread blocks here without pumping, so it cannot take up the host's
            // value before the save, nor before a restore on the host's thread.
            hostThread.join();

            if (c.restoreOnMessageThread)
                processor.setStateInformation (document.getData(), (int) document.getSize());
            else
                EXPECT_EQ (plainValueOf (processor, "syncMode"), (int) c.setByHost) << "as the restore returns";

            // The restore's last steps are posted; the host's value is taken up by the poll.
            ASSERT_TRUE (TestWaits::runPostedMessages());
            // Pumped with a condition because the poll takes the value up at a time of its own.
            // Before that the parameter may already show the host's mode while the old one is
            // still running.
            EXPECT_TRUE (pumpUntil ([&] { return processor.getSyncMode() == c.setByHost; }));
            EXPECT_EQ (plainValueOf (processor, "syncMode"), (int) c.setByHost);
            const auto saved = ProcessorTestSupport::savedPersistentState (processor);
            ASSERT_NE (saved, nullptr);
            // The default of -1 matches no mode, so a missing attribute fails the check and is not
            // read as Off, which is 0.
            EXPECT_EQ (saved->getIntAttribute ("syncMode", -1), (int) c.setByHost);
            ASSERT_TRUE (processor.setSyncMode (Mode::off)) << "gives up the lead for the next case";
        }
    }

    // Stops a switch at the leader lock, then saves and perhaps restores while it waits. The
    // document must name the mode the host asked for last, although that mode is not yet in force
    // and may even be refused later.
    TEST_F (InstanceSyncAdapter, ASaveAndARestoreWhileTheSwitchWaitsNameTheSyncModeTheHostSetLast)
    {
        using ProcessorTestSupport::hostSets;
        using ProcessorTestSupport::plainValueOf;

        const struct
        {
            Mode running, setByHost;
            // Set while the first switch is still waiting. In the row that starts as Leader, the
            // host sets 0 and then 1, so both the save and the outcome must be 1.
            std::optional<Mode> setAgainDuringTheSwitch;
            bool anotherLeads, restoreOnMessageThread;
            // Differs from the host's last value only when another instance leads: the save during
            // the switch then says 1, but the lead is refused and everything ends at 0.
            Mode outcome;
        } cases[] {
            { Mode::leader, Mode::off, {}, false, false, Mode::off },
            { Mode::leader, Mode::off, {}, false, true, Mode::off },
            { Mode::off, Mode::leader, {}, false, false, Mode::leader },
            { Mode::off, Mode::leader, {}, false, true, Mode::leader },
            { Mode::leader, Mode::off, Mode::leader, false, false, Mode::leader },
            { Mode::off, Mode::leader, {}, true, false, Mode::off },
        };

        for (const auto& c : cases)
        {
            // What a save during the switch must contain: the second value the host set if there
            // is one, else the first.
            const auto newest = c.setAgainDuringTheSwitch.value_or (c.setByHost);
            SCOPED_TRACE (juce::String ("running ") + juce::String ((int) c.running) + ", host sets " + juce::String ((int) c.setByHost)
                          + (c.setAgainDuringTheSwitch.has_value() ? ", then " + juce::String ((int) newest) : juce::String())
                          + (c.anotherLeads ? ", another instance leads" : "")
                          + (c.restoreOnMessageThread ? ", restored on the message thread" : ", restored on the host's thread"));

            CadrelleProcessor processor;
            giveSong (processor, { "Verse", "Chorus" }, 0);

            // Set at run time, so a restore keeps the running mode.
            ASSERT_TRUE (processor.setSyncMode (Mode::leader));
            ASSERT_TRUE (processor.setSyncMode (c.running));

            // Constructed only for the case that needs a rival, since it has to hold the lead
            // before this processor asks for it.
            std::optional<CadrelleProcessor> otherLeader;

            if (c.anotherLeads)
            {
                ASSERT_TRUE (otherLeader.emplace().setSyncMode (Mode::leader));
            }

            // Read here, on the message thread, so the host thread can later ask whether this very
            // thread is asleep.
            const auto messageThread = kernelThreadId();
            std::atomic<bool> switchBegun { false };
            juce::WaitableEvent lockHeld;
            // This flag, the document and the value below are plain variables written by the host
            // thread. They are read only after the join, which makes those writes visible here.
            auto sawTheSwitchWait = false;
            juce::MemoryBlock document;
            auto valueAsTheRestoreReturned = -1;

            // The host sets the mode on its own thread and holds the leader lock, which the
            // switch takes before the new mode is in force. Nothing before the switch's first
            // step sleeps, and the switch cannot end while the lock is held: once the message
            // thread sleeps, the switch is under way and waits.
            std::thread hostThread ([&]
            {
                hostSets (processor, "syncMode", (float) c.setByHost);
                const juce::ScopedLock holdTheSwitch (syncOf (processor).getCoordinator().getLeaderLock());
                // Signalled only once the lock is held. Otherwise the message thread could begin
                // the switch first and run through without stopping.
                lockHeld.signal();

                // Sleep alone proves nothing, because the message thread also sleeps while it
                // waits for lockHeld. Only together with the flag, set after that wait, does it
                // mean the switch is being held up.
                sawTheSwitchWait = waitOffTheMessageLoop ([&] { return switchBegun.load() && threadSleeps (messageThread); });

                if (c.setAgainDuringTheSwitch.has_value())
                    hostSets (processor, "syncMode", (float) *c.setAgainDuringTheSwitch);

                // Still under the lock, which is released when this thread's function ends, so the
                // switch cannot finish before the save or the restore below.
                processor.getStateInformation (document);

                if (! c.restoreOnMessageThread)
                {
                    processor.setStateInformation (document.getData(), (int) document.getSize());
                    // Read before the lock is released, since the switch may move the parameter as
                    // soon as it goes on.
                    valueAsTheRestoreReturned = plainValueOf (processor, "syncMode");
                }
            });

            // The result is kept and asserted after the join. An assertion that returned from here
            // would destroy a joinable std::thread, which ends the whole program.
            const auto hostHoldsTheLock = lockHeld.wait (TestWaits::patientMs);
            switchBegun = true;
            // Called directly, so the switch starts now and not at some later turn of the message
            // loop. It returns only after the host thread has let go of the lock.
            processor.handleAsyncUpdate();
            hostThread.join();

            ASSERT_TRUE (hostHoldsTheLock);
            ASSERT_TRUE (sawTheSwitchWait) << "the switch waited for the leader lock";

            const auto savedDuringTheSwitch = ProcessorTestSupport::persistentStateIn (document);
            ASSERT_NE (savedDuringTheSwitch, nullptr);
            // The document was written half way through the switch, so it must carry the requested
            // mode and neither the old one nor a step in between.
            EXPECT_EQ (savedDuringTheSwitch->getIntAttribute ("syncMode", -1), (int) newest) << "saved during the switch";

            if (c.restoreOnMessageThread)
                processor.setStateInformation (document.getData(), (int) document.getSize());
            else
                EXPECT_EQ (valueAsTheRestoreReturned, (int) newest) << "as the restore during the switch returns";

            // The restore posts work to the message thread. It has to run before the final checks,
            // since it could still change the mode or the parameter.
            ASSERT_TRUE (LeaderFileTestSupport::runPostedMessages()) << "the restore's last steps";

            EXPECT_EQ (processor.getSyncMode(), c.outcome);
            // The parameter must follow the outcome and not the request. In the refused case it
            // goes back from 1 to 0, so the host does not show a lead that was never gained.
            EXPECT_EQ (plainValueOf (processor, "syncMode"), (int) c.outcome);
            const auto saved = ProcessorTestSupport::savedPersistentState (processor);
            ASSERT_NE (saved, nullptr);
            EXPECT_EQ (saved->getIntAttribute ("syncMode", -1), (int) c.outcome) << "the next save";
            ASSERT_TRUE (processor.setSyncMode (Mode::off)) << "gives up the lead for the next case";
        }
    }

    /** Every Sync Mode the host hears from the parameter, as plain values. */
    class ModesTheHostHears : private juce::AudioProcessorParameter::Listener
    {
    public:
        explicit ModesTheHostHears (juce::RangedAudioParameter& parameterToWatch) : parameter (parameterToWatch)
        {
            // Listens from construction to destruction, so an object of this class must be made
            // after the processor and destroyed before it. Declaring it later in the same scope
            // gives that order.
            parameter.addListener (this);
        }

        ~ModesTheHostHears() override { parameter.removeListener (this); }

        // Kept in the order heard, repeats included. No lock guards it, so read it only after the
        // host thread has been joined.
        std::vector<int> modes;

    private:
        void parameterValueChanged (int, float newValue) override
        {
            // The listener is given a normalised value. With modes from 0 to 2, a value of 0.5 is
            // recorded as 1, which is Leader.
            modes.push_back (juce::roundToInt (parameter.convertFrom0to1 (newValue)));
        }

        void parameterGestureChanged (int, bool) override {}

        juce::RangedAudioParameter& parameter;
    };

    // A switch between Follower and Leader passes through Off, which must not show in the
    // parameter. With or without a restore on either thread, the host may hear its own change once
    // and nothing more.
    TEST_F (InstanceSyncAdapter, TheHostHearsOnlyTheModeASwitchEndsIn)
    {
        using ProcessorTestSupport::hostParameter;
        using ProcessorTestSupport::hostSets;
        using ProcessorTestSupport::plainValueOf;

        // Says where the restore runs, and so what starts the switch: a restore on the message
        // thread takes the place of the direct update call.
        enum class Restore { none, onTheHostsThread, onTheMessageThread };

        const struct
        {
            Mode running, setByHost;
            Restore restore;
        } cases[] {
            { Mode::follower, Mode::leader, Restore::none },
            { Mode::follower, Mode::leader, Restore::onTheHostsThread },
            { Mode::follower, Mode::leader, Restore::onTheMessageThread },
            { Mode::leader, Mode::follower, Restore::none },
            { Mode::leader, Mode::follower, Restore::onTheHostsThread },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String ("running ") + juce::String ((int) c.running) + ", host sets " + juce::String ((int) c.setByHost)
                          + (c.restore == Restore::none ? "" : c.restore == Restore::onTheHostsThread ? ", restored on the host's thread first"
                                                                                                      : ", restored on the message thread"));
            CadrelleProcessor processor;
            giveSong (processor, { "Verse", "Chorus" }, 0);

            // Set at run time, so a restore keeps the running mode, which is the one the host set.
            ASSERT_TRUE (processor.setSyncMode (Mode::leader));
            ASSERT_TRUE (processor.setSyncMode (c.running));

            // Made after the switches that set the case up, so their notifications are not in the
            // list.
            ModesTheHostHears heard (hostParameter (processor, "syncMode"));
            juce::MemoryBlock document;

            std::thread hostThread ([&]
            {
                hostSets (processor, "syncMode", (float) c.setByHost);
                processor.getStateInformation (document);

                if (c.restore == Restore::onTheHostsThread)
                    processor.setStateInformation (document.getData(), (int) document.getSize());
            });
            // The host's change, its save and any restore on its thread are over before the switch
            // starts; here they come one after the other and do not overlap.
            hostThread.join();

            // The switch runs on the message thread: in the restore's last steps there, else in
            // the update that takes the host's value up.
            if (c.restore == Restore::onTheMessageThread)
                processor.setStateInformation (document.getData(), (int) document.getSize());
            else
                processor.handleAsyncUpdate();

            // Emptied before the list is read, so that a notification from a posted step would be
            // counted as well.
            ASSERT_TRUE (LeaderFileTestSupport::runPostedMessages()) << "the restore's last steps";

            EXPECT_EQ (processor.getSyncMode(), c.setByHost);
            EXPECT_EQ (plainValueOf (processor, "syncMode"), (int) c.setByHost);
            // From Follower to Leader the list must be just 1. A leaked Off would add a 0, and
            // announcing the result again would add a second 1.
            EXPECT_EQ (heard.modes, std::vector<int> { (int) c.setByHost }) << "the host's own change, and nothing on the way";
            ASSERT_TRUE (processor.setSyncMode (Mode::off)) << "gives up the lead for the next case";
        }
    }

    // The switch is asked for in the processor and not through the host's parameter. The host must
    // hear only Leader, and a save made half way must already say Leader, whether the lead is
    // claimed or taken over.
    TEST_F (InstanceSyncAdapter, ASwitchFromTheWindowIsHeardAndSavedOnlyAsTheModeItEndsIn)
    {
        using ProcessorTestSupport::hostParameter;
        using ProcessorTestSupport::plainValueOf;

        const struct
        {
            bool takeOver, restoreDuringTheSwitch;
        } cases[] {
            { false, false },
            { false, true },
            { true, false },
            { true, true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.takeOver ? "Take Over Leader" : "Leader") + (c.restoreDuringTheSwitch ? ", restored on the host's thread during the switch" : ""));
            CadrelleProcessor processor;
            giveSong (processor, { "Verse", "Chorus" }, 0);
            // Starts from Follower so that the switch has to pass through Off, the step that must
            // stay hidden.
            ASSERT_TRUE (processor.setSyncMode (Mode::follower));

            // Made after the switch to Follower, so only the change under test is recorded.
            ModesTheHostHears heard (hostParameter (processor, "syncMode"));
            const auto messageThread = kernelThreadId();
            juce::WaitableEvent lockHeld;
            auto sawTheSwitchWait = false;
            juce::MemoryBlock document;

            // The host holds the leader lock, which the switch from Follower to Leader takes
            // after it has passed through Off; while the switch is under way and the message
            // thread sleeps, the host saves, and restores what it saved, on its own thread.
            std::thread hostThread ([&]
            {
                const juce::ScopedLock holdTheSwitch (syncOf (processor).getCoordinator().getLeaderLock());
                lockHeld.signal();
                // Here the processor itself reports that a switch is under way. This rules out the
                // sleep in lockHeld.wait, which happens before the switch begins.
                sawTheSwitchWait = waitOffTheMessageLoop ([&] { return syncOf (processor).isSwitchingMode() && threadSleeps (messageThread); });
                // Saved while the lock is held, when the instance has left Follower but does not
                // lead yet. The document must still name the mode the switch is heading for.
                processor.getStateInformation (document);

                if (c.restoreDuringTheSwitch)
                    processor.setStateInformation (document.getData(), (int) document.getSize());
            });

            // Without this wait the switch could take the lock first and be over before the host
            // thread had a chance to save.
            const auto hostHoldsTheLock = lockHeld.wait (TestWaits::patientMs);

            if (c.takeOver)
                syncOf (processor).takeOverLeadership();
            else
                processor.setSyncMode (Mode::leader);

            // Joined before the assertions, since a return with the thread still joinable would
            // end the program.
            hostThread.join();
            ASSERT_TRUE (hostHoldsTheLock);
            ASSERT_TRUE (sawTheSwitchWait) << "the switch waited for the leader lock";

            const auto savedDuringTheSwitch = ProcessorTestSupport::persistentStateIn (document);
            ASSERT_NE (savedDuringTheSwitch, nullptr);
            // Neither Follower nor Off is acceptable here: loading such a document would bring
            // back a mode the user had already left.
            EXPECT_EQ (savedDuringTheSwitch->getIntAttribute ("syncMode", -1), (int) Mode::leader) << "saved during the switch";

            ASSERT_TRUE (LeaderFileTestSupport::runPostedMessages()) << "the restore's last steps";

            EXPECT_EQ (processor.getSyncMode(), Mode::leader);
            EXPECT_EQ (plainValueOf (processor, "syncMode"), (int) Mode::leader);
            // One entry is allowed in every case, so the restore during the switch must not
            // announce a mode of its own either.
            EXPECT_EQ (heard.modes, std::vector<int> { (int) Mode::leader }) << "the mode the switch ends in, and nothing on the way";
            const auto saved = ProcessorTestSupport::savedPersistentState (processor);
            ASSERT_NE (saved, nullptr);
            EXPECT_EQ (saved->getIntAttribute ("syncMode", -1), (int) Mode::leader) << "the next save";
            ASSERT_TRUE (processor.setSyncMode (Mode::off)) << "gives up the lead for the next case";
        }
    }

    // Requests made close together must be merged into a single build, even when they come from a
    // thread other than the message thread.
    TEST_F (InstanceSyncAdapter, ABurstOfChangesFromAHostThreadGivesOneBuild)
    {
        CadrelleProcessor processor;
        ASSERT_TRUE (waitForPublishedBank (processor));
        // Work left from start-up is finished first, so it cannot add to the count taken below.
        ASSERT_TRUE (pumpUntil ([&] { return ! syncOf (processor).isPublishPending(); }));
        const auto builds = syncOf (processor).getBuildCount();

        processor.setMoodGeneratorVisible (true); // stales the cached snapshot
        std::thread host ([&]
        {
            for (int i = 0; i < 10; ++i)
            {
                // Ten requests about 5 ms apart. The message thread is blocked in the join
                // meanwhile, so the build can only follow once pumping starts again.
                syncOf (processor).publishSharedState();
                juce::Thread::sleep (5);
            }
        });
        host.join();

        ASSERT_TRUE (pumpUntil ([&] { return ! syncOf (processor).isPublishPending(); }));
        // Pumps on after the publish is done, so that a second, late build would still be counted.
        pumpFor (400);
        EXPECT_EQ (syncOf (processor).getBuildCount(), builds + 1);
    }

    // The file must never pair a new song's text with the notes of the old one. When the new
    // progression shows up in the file, the active bank must already be the one compiled from it.
    TEST_F (InstanceSyncAdapter, TheLeaderFileWaitsForTheBankOfTheNewSong)
    {
        CadrelleProcessor processor;
        ASSERT_TRUE (processor.setSyncMode (Mode::leader));

        processor.setProgression ("Cmaj7 Am7 Dm7 G7 Em7 A7 Dm7 G7");
        ASSERT_TRUE (pumpUntil ([&] { return leaderFileOf (processor).payload["progression"] == "Cmaj7 Am7 Dm7 G7 Em7 A7 Dm7 G7"; }));

        const auto bank = processor.getActiveBank();
        ASSERT_NE (bank, nullptr);
        EXPECT_EQ (bank->fallbackSnapshot->section.progression, "Cmaj7 Am7 Dm7 G7 Em7 A7 Dm7 G7");
        // Both sides are compared as compact JSON text, because juce::var compares objects by
        // identity and two equal but separate ones would not match.
        EXPECT_EQ (varnik::json::write (leaderFileOf (processor).payload["layers"], varnik::json::Layout::compact),
                   varnik::json::write (InstanceSync::SharedPayloadBuilder::layersOf (*bank->fallbackSnapshot), varnik::json::Layout::compact));
    }

    // A newer snapshot made while the worker still holds an older text must stop that text from
    // being written. The publish then becomes pending again, so the change itself is not lost.
    TEST_F (InstanceSyncAdapter, ABuildOvertakenByASynchronousSnapshotDoesNotWrite)
    {
        CadrelleProcessor processor;
        auto& sync = syncOf (processor);
        ASSERT_TRUE (processor.setSyncMode (Mode::leader));
        ASSERT_TRUE (waitForPublishedBank (processor));
        // Everything from start-up and from the switch to Leader is written first, so later writes
        // belong to the change made below.
        ASSERT_TRUE (pumpUntil ([&] { return ! sync.isPublishPending(); }));

        processor.setMoodGeneratorVisible (true);
        sync.publishSharedState();
        sync.timerCallback(); // builds and hands the text to the worker
        // The flag falls when the text is handed over, not when it is written, so it says nothing
        // yet about the file.
        ASSERT_FALSE (sync.isPublishPending());

        const auto writes = sync.getPublisher().getWriteCount();
        sync.getCoordinator().provideSnapshot(); // as a leader write needing a snapshot now

        // The worker's dropped build shows itself by raising the flag again. The write count must
        // not have moved by then.
        ASSERT_TRUE (pumpUntil ([&] { return sync.isPublishPending(); }));
        EXPECT_EQ (sync.getPublisher().getWriteCount(), writes) << "the overtaken build wrote nothing";

        // The renewed request ends in a real write, so the file does get the change, only later.
        ASSERT_TRUE (pumpUntil ([&] { return sync.getPublisher().getWriteCount() > writes; }));
    }

    // A change that is still waiting for the publish timer must reach the leader file when the
    // editor closes.
    TEST_F (InstanceSyncAdapter, ClosingTheEditorWritesTheLastChange)
    {
        CadrelleProcessor processor;
        ASSERT_TRUE (processor.setSyncMode (Mode::leader));
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());

        processor.setProgression ("Bbmaj7 Gm7");
        // The compiled song has to be there before the editor closes, while the publish must still
        // be waiting; otherwise the timer might have written the file already.
        ASSERT_TRUE (waitForPublishedBank (processor)); // without running the publish timer
        // Destroying the editor is what triggers the write. The file is read right after it with
        // no pumping, so the write must be finished when this returns.
        editor.reset();

        EXPECT_EQ (leaderFileOf (processor).payload["progression"].toString(), "Bbmaj7 Gm7");
        EXPECT_FALSE (syncOf (processor).isPublishPending());
    }
}

namespace
{
    // Takes two processors through the whole path: the leader's edits and selection arrive through
    // the leader file, and leaving brings the follower's own song back.
    TEST_F (InstanceSyncAdapter, AFollowerPlaysTheLeadersSongAndGetsItsOwnBackOnLeaving)
    {
        CadrelleProcessor leader, follower;
        giveSong (leader, { "Intro", "Verse", "Chorus" }, 1);
        giveSong (follower, { "Mine" }, 0);
        const auto own = follower.copyPersistentState();

        ASSERT_TRUE (leader.setSyncMode (Mode::leader));
        ASSERT_TRUE (follower.setSyncMode (Mode::follower));

        // The follower has one section of its own, so all three names can only have come from the
        // leader.
        ASSERT_TRUE (pumpUntil ([&] { return sectionNamesOf (follower.copyPersistentState()) == juce::StringArray ({ "Intro", "Verse", "Chorus" }); }));
        EXPECT_EQ (follower.copyPersistentState().selectedSectionViewIndex, 1);

        leader.setProgression ("Gm7 C7");
        // Taken after the progression was changed, so that setting the whole chain again does not
        // undo that edit.
        auto chain = leader.getSectionChain();
        chain[2].progression = "F:2 Bb:2";
        leader.setSectionChain (chain);
        ASSERT_TRUE (pumpUntil ([&] { return follower.copyPersistentState().sections[2].progression == "F:2 Bb:2"; }));

        leader.selectSection (2);
        ASSERT_TRUE (pumpUntil ([&] { return follower.copyPersistentState().selectedSectionViewIndex == 2; }));
        // Moving the selection must also update the follower's current progression, here to the
        // text the third section received a moment earlier.
        EXPECT_EQ (follower.copyPersistentState().progression, "F:2 Bb:2");

        ASSERT_TRUE (follower.setSyncMode (Mode::off));
        const auto back = follower.copyPersistentState();
        EXPECT_EQ (sectionNamesOf (back), sectionNamesOf (own));
        // The follower has by now received a song, an edit and a moved selection. None of that may
        // leak into what it gets back.
        EXPECT_EQ (back.progression, own.progression);
    }
}
