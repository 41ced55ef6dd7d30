#include "HostParameterFields.h"
#include "PlaybackTestSupport.h"
#include "ProcessorTestSupport.h"
#include "io/ScopedAppDataFolder.h"
#include "state/SectionNames.h"
#include "sync/InstanceSync.h"
#include "sync/SyncTestSupport.h"
#include "TestWaits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

// Each test forces one interleaving of the host's writes with the processor's own, then lets
// every thread finish and the message thread take up what waits: each parameter, the state and
// the next save then hold the value of the last writer.

using namespace ProcessorTestSupport;
using SyncMode = InstanceSync::Mode;
using SyncTestSupport::waitOffTheMessageLoop;

namespace
{
    using HostValueRaces = MessageThreadTest;

    /** Expects the parameter, the state and the next save to hold value; saves on the message
        thread, which first takes up whatever waits. */
    void expectEverywhere (CadrelleProcessor& processor, const juce::String& id, int value)
    {
        const auto saved = savedPersistentState (processor);
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (plainValueOf (processor, id), value) << id << ": the parameter";
        EXPECT_EQ (HostParameterFields::named (id).stateValue (processor.copyPersistentState()), value) << id << ": the state";
        EXPECT_EQ (saved->getIntAttribute (id, -1), value) << id << ": the save";
    }

    /** Runs an action on the message thread inside the processor's push of one parameter, after
        the parameter took the pushed value and before JUCE's value-tree adapter reads it. */
    class InsideThePush : private juce::AudioProcessorParameter::Listener
    {
    public:
        InsideThePush (juce::AudioProcessorParameter& parameterToWatch, std::function<void()> actionToRun)
            : parameter (parameterToWatch), action (std::move (actionToRun))
        {
            // Listeners hear a change last-added first, so this one comes before the adapter.
            parameter.addListener (this);
        }

        ~InsideThePush() override { parameter.removeListener (this); }

        bool ran = false;

    private:
        void parameterValueChanged (int, float) override
        {
            if (ran || ! juce::MessageManager::existsAndIsCurrentThread())
                return;

            ran = true;
            action();
        }

        void parameterGestureChanged (int, bool) override {}

        juce::AudioProcessorParameter& parameter;
        std::function<void()> action;
    };

    /** Runs the host's write on a thread of its own and waits for it to end. */
    void onAHostThread (const std::function<void()>& write)
    {
        std::thread host (write);
        host.join();
    }

    void toggleBassLegatoInTheWindow (CadrelleProcessor& processor)
    {
        processor.editStoredState ([] (CadrelleProcessor::PersistentState& s) { s.bassLegato = ! s.bassLegato; });
        processor.syncHostParametersFromProcessorState (CadrelleProcessor::HostParameterSync::discrete);
    }
}

TEST_F (HostValueRaces, AHostWriteDuringThePushOfAParameterIsTheHostsWhicheverThreadItComesOn)
{
    const struct
    {
        const char* pushed;      // what the window edits, so the processor pushes it
        const char* setByHost;   // what the host sets inside that push
        float hostValue;
        bool onThePushingThread; // from inside the push's own callback, as a host's listener may
    } cases[] {
        { "bassLegato", "bassLegato", 0.0f, false },
        { "outputLayerMode", "outputLayerMode", 3.0f, false },
        { "bassLegato", "outputLayerMode", 3.0f, true },
        { "outputLayerMode", "bodyVoicing", 6.0f, true },
        { "outputLayerMode", "outputLayerMode", 4.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("pushes ") + c.pushed + ", the host sets " + c.setByHost + " on "
                      + (c.onThePushingThread ? "the pushing thread" : "its own thread"));
        CadrelleProcessor processor;

        const auto hostWrites = [&] { hostSets (processor, c.setByHost, c.hostValue); };
        std::thread hostThread;
        auto hostValueStored = false;

        InsideThePush inside (hostParameter (processor, c.pushed), [&]
        {
            if (c.onThePushingThread)
            {
                hostWrites();
                return;
            }

            // The host's thread stores its value, then waits for the listener lock that this
            // push holds: its callbacks come after the push's own.
            hostThread = std::thread (hostWrites);
            hostValueStored = waitOffTheMessageLoop ([&] { return plainValueOf (processor, c.setByHost) == (int) c.hostValue; });
        });

        const juce::String pushed (c.pushed);

        if (pushed == "bassLegato")
            toggleBassLegatoInTheWindow (processor);
        else
            processor.setOutputLayerMode (CadrelleProcessor::OutputLayerMode::bodyShimmer);

        if (hostThread.joinable())
            hostThread.join();

        ASSERT_TRUE (inside.ran);
        ASSERT_TRUE (c.onThePushingThread || hostValueStored);
        expectEverywhere (processor, c.setByHost, (int) c.hostValue);

        if (pushed != c.setByHost)
            expectEverywhere (processor, c.pushed, pushed == "bassLegato" ? 1 : 6);
    }
}

namespace
{
    /** Every value of one parameter that the processor hands the host on the message thread. */
    class PushesTheHostHears : public juce::AudioProcessorListener
    {
    public:
        PushesTheHostHears (CadrelleProcessor& processorToWatch, const juce::String& id)
            : processor (processorToWatch), parameter (hostParameter (processorToWatch, id))
        {
            processor.addListener (this);
        }

        ~PushesTheHostHears() override { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override
        {
            if (index == parameter.getParameterIndex() && juce::MessageManager::existsAndIsCurrentThread())
                values.push_back (juce::roundToInt (parameter.convertFrom0to1 (newValue)));
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        std::vector<int> values;

    private:
        CadrelleProcessor& processor;
        juce::RangedAudioParameter& parameter;
    };
}

TEST_F (HostValueRaces, APushNeverSendsAnOlderValueThanTheHostsWaitingOne)
{
    const ScopedAppDataFolder appData;

    const struct
    {
        const char* setByHost;
        float hostValue;
    } cases[] {
        { "syncMode", 2.0f }, // Follower
        { "syncMode", 1.0f }, // Leader
        { "outputLayerMode", 3.0f },
        { "bassLegato", 1.0f },
        { "bodyVoicing", 6.0f },
    };

    for (const auto& c : cases)
    {
        for (const auto windowEditsTheOutputLayer : { true, false })
        {
            SCOPED_TRACE (juce::String ("the host sets ") + c.setByHost + " to " + juce::String (c.hostValue)
                          + (windowEditsTheOutputLayer ? ", the window picks an output layer" : ", the window toggles Bass Legato"));
            const juce::String id (c.setByHost);

            if ((windowEditsTheOutputLayer && id == "outputLayerMode") || (! windowEditsTheOutputLayer && id == "bassLegato"))
                continue;

            CadrelleProcessor processor;
            PushesTheHostHears heard (processor, id);

            // Set on the host's thread: it waits for the message thread, which first handles an
            // edit in the window that pushes the state's values.
            onAHostThread ([&] { hostSets (processor, id, c.hostValue); });

            if (windowEditsTheOutputLayer)
                processor.setOutputLayerMode (CadrelleProcessor::OutputLayerMode::body);
            else
                toggleBassLegatoInTheWindow (processor);

            EXPECT_TRUE (heard.values.empty()) << "the host heard " << heard.values.front() << " while its own value waited";

            // A host that writes back what it hears, as one recording automation does.
            for (const auto value : heard.values)
                onAHostThread ([&] { hostSets (processor, id, (float) value); });

            expectEverywhere (processor, id, (int) c.hostValue);
            EXPECT_EQ (processor.getSyncMode(), id == "syncMode" ? (SyncMode) (int) c.hostValue : SyncMode::off);
            ASSERT_TRUE (processor.setSyncMode (SyncMode::off));
        }
    }
}

namespace
{
    juce::MemoryBlock attributeFormBlock (const juce::String& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), block);
        return block;
    }

    /** A processor that runs a probe inside its parameter callback on one thread: JUCE's
        value-tree adapter has taken that thread's value by then, but not yet marked it for the
        tree, and the parameter's listener lock is held. */
    class ProcessorWithCallbackProbe : public CadrelleProcessor
    {
    public:
        void parameterChanged (const juce::String& parameterID, float newValue) override
        {
            if (std::this_thread::get_id() == probedThread.load() && ! probeRan.exchange (true))
                probe();

            CadrelleProcessor::parameterChanged (parameterID, newValue);
        }

        std::function<void()> probe;
        std::atomic<std::thread::id> probedThread {};

    private:
        std::atomic<bool> probeRan { false };
    };
}

TEST_F (HostValueRaces, ARestoresOwnWritesAreNeverReadAsTheHosts)
{
    using SyncTestSupport::kernelThreadId;
    using SyncTestSupport::threadSleeps;

    // Restored off the message thread while the host's callback for the same parameter runs:
    // the restore writes the parameter, then waits for the listener lock that callback holds.
    const struct
    {
        const char* what;
        juce::MemoryBlock document;
        const char* setByHost;
        float hostValue;
        int restored;
    } cases[] {
        { "the attribute form", attributeFormBlock (R"(<cadrelle progression="Am F" outputLayerMode="5" inversionType="6"/>)"), "outputLayerMode", 3.0f, 5 },
        { "the attribute form", attributeFormBlock (R"(<cadrelle progression="Am F" outputLayerMode="5" inversionType="6"/>)"), "bodyVoicing", 4.0f, 6 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.what) + ", the host sets " + c.setByHost);
        ProcessorWithCallbackProbe processor;
        juce::WaitableEvent hostInsideItsCallback;
        std::atomic<pid_t> restoringThread { 0 };
        auto restoreWroteAndWaited = false;

        processor.probe = [&]
        {
            hostInsideItsCallback.signal();
            restoreWroteAndWaited = waitOffTheMessageLoop ([&]
            {
                const auto restorer = restoringThread.load();
                return restorer != 0 && plainValueOf (processor, c.setByHost) != (int) c.hostValue && threadSleeps (restorer);
            });
        };

        std::thread host ([&]
        {
            processor.probedThread = std::this_thread::get_id();
            hostSets (processor, c.setByHost, c.hostValue);
        });

        const auto hostInside = hostInsideItsCallback.wait (TestWaits::patientMs);

        std::thread restorer ([&]
        {
            restoringThread = kernelThreadId();
            processor.setStateInformation (c.document.getData(), (int) c.document.getSize());
        });

        host.join();
        restorer.join();
        ASSERT_TRUE (hostInside);
        ASSERT_TRUE (restoreWroteAndWaited) << "the restore wrote the parameter during the host's callback";

        expectEverywhere (processor, c.setByHost, c.restored);
    }
}

TEST_F (HostValueRaces, ASectionTheHostPicksStaysPickedUntilTheWindowPicksAnother)
{
    enum class Then { restoresLastStepsRun, windowEditsLegato, hostValueTakenUp };

    for (const auto then : { Then::restoresLastStepsRun, Then::windowEditsLegato, Then::hostValueTakenUp })
    {
        SCOPED_TRACE ((int) then);
        CadrelleProcessor processor;
        processor.setSectionChain (sectionsNamed ({ "Intro", "Verse", "Chorus" }));
        processor.selectSection (0);
        const auto saved = savedBlock (processor);
        auto& selector = sectionParameterOf (processor);
        const auto verse = 1.0f / 3.0f;

        // The host restores on its own thread and picks the Verse the moment the restore returns.
        onAHostThread ([&]
        {
            processor.setStateInformation (saved.getData(), (int) saved.getSize());
            selector.setValueNotifyingHost (verse);

            if (then == Then::hostValueTakenUp)
                hostSets (processor, "bassLegato", 1.0f);
        });

        if (then == Then::windowEditsLegato)
            toggleBassLegatoInTheWindow (processor);

        ASSERT_TRUE (TestWaits::runPostedMessages()) << "the restore's last steps";
        processor.handleUpdateNowIfNeeded();
        EXPECT_FLOAT_EQ (selector.getValue(), verse);

        processor.selectSection (2);
        EXPECT_FLOAT_EQ (selector.getValue(), 2.0f / 3.0f) << "the window's pick, newer still";
    }
}

TEST_F (HostValueRaces, AHostValueEqualToOneOfTwoOverlappingOwnWritesIsTheHosts)
{
    // The window pushes an output layer; inside that push a restore on the host's thread writes
    // another, and then the host sets the window's value again: the host wrote last.
    CadrelleProcessor source;
    source.setOutputLayerMode (CadrelleProcessor::OutputLayerMode::bass);
    const auto document = savedBlock (source);

    CadrelleProcessor processor;
    std::thread restorer, host;
    auto restoreWrote = false, hostWrote = false;

    InsideThePush inside (hostParameter (processor, "outputLayerMode"), [&]
    {
        restorer = std::thread ([&] { processor.setStateInformation (document.getData(), (int) document.getSize()); });
        restoreWrote = waitOffTheMessageLoop ([&] { return plainValueOf (processor, "outputLayerMode") == 1; });

        host = std::thread ([&] { hostSets (processor, "outputLayerMode", 6.0f); });
        hostWrote = waitOffTheMessageLoop ([&] { return plainValueOf (processor, "outputLayerMode") == 6; });
    });

    processor.setOutputLayerMode (CadrelleProcessor::OutputLayerMode::bodyShimmer);
    restorer.join();
    host.join();

    ASSERT_TRUE (inside.ran);
    ASSERT_TRUE (restoreWrote && hostWrote);
    ASSERT_TRUE (TestWaits::runPostedMessages()) << "the restore's last steps";
    expectEverywhere (processor, "outputLayerMode", 6);
}

TEST_F (HostValueRaces, AHostValueAfterAPushAHostListenerThrewFromIsTakenUp)
{
    struct ThrowingHost : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
        {
            if (std::exchange (armed, false))
                throw std::runtime_error ("the host's listener failed");
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        bool armed = true;
    };

    CadrelleProcessor processor;

    {
        ThrowingHost host;
        processor.addListener (&host);
        EXPECT_THROW (processor.setOutputLayerMode (CadrelleProcessor::OutputLayerMode::bass), std::runtime_error);
        processor.removeListener (&host);
    }

    onAHostThread ([&] { hostSets (processor, "outputLayerMode", 4.0f); });
    ASSERT_TRUE (TestWaits::runMessagesUntil ([&] { return processor.copyPersistentState().outputLayerMode == 4; }));
    expectEverywhere (processor, "outputLayerMode", 4);
}

namespace
{
    /** What a leader whose song plays every section with one Body voicing sends its followers. */
    void followALeaderWhoseBodyVoicingIs (CadrelleProcessor& follower, int voicing)
    {
        auto leader = follower.copyPersistentState();

        for (auto& section : leader.sections)
            section.voicing = section.bodyVoicing = SectionMode::voicingNameForIndex (voicing);

        CadrelleProcessor::applySectionToState (leader, leader.sections[0]);
        SyncTestSupport::syncOf (follower).applyFollowerSnapshot ({ 0, InstanceSync::SharedPayloadBuilder().build (leader, nullptr, false), {} });
    }

    /** Sets a value on the host's thread and runs the message loop until it is taken up. */
    bool hostSetsAndItIsTakenUp (CadrelleProcessor& processor, const juce::String& id, float value)
    {
        onAHostThread ([&] { hostSets (processor, id, value); });
        return TestWaits::runMessagesUntil ([&] { return HostParameterFields::named (id).stateValue (processor.copyPersistentState()) == (int) value; });
    }

    enum class Leaves
    {
        byTheWindow,
        byTheHost
    };

    /** Leaves Follower for Off as the window or the host asks it to. */
    bool leaveFollower (CadrelleProcessor& processor, Leaves how)
    {
        if (how == Leaves::byTheWindow)
            return processor.setSyncMode (SyncMode::off);

        onAHostThread ([&] { hostSets (processor, "syncMode", 0.0f); });
        return TestWaits::runMessagesUntil ([&] { return processor.getSyncMode() == SyncMode::off; });
    }
}

TEST_F (HostValueRaces, LeavingFollowerNeverPutsTheStateSavedBeforeOverANewerHostValue)
{
    const ScopedAppDataFolder appData;

    // While the instance follows, its state moves away from the one saved as it began to follow,
    // and then the host sets a value that waits as the instance leaves Follower.
    const struct
    {
        const char* what;
        std::function<bool (CadrelleProcessor&)> whileFollowing;
        const char* id;
        int expected;
    } cases[] {
        { "a leader's voicing, then the host's, waiting", [] (CadrelleProcessor& p)
          {
              followALeaderWhoseBodyVoicingIs (p, 4);
              onAHostThread ([&] { hostSets (p, "bodyVoicing", 6.0f); });
              return plainValueOf (p, "bodyVoicing") == 6;
          }, "bodyVoicing", 6 },
        { "the host's output layer, taken up, then another, waiting", [] (CadrelleProcessor& p)
          {
              const auto takenUp = hostSetsAndItIsTakenUp (p, "outputLayerMode", 2.0f);
              onAHostThread ([&] { hostSets (p, "outputLayerMode", 3.0f); });
              return takenUp;
          }, "outputLayerMode", 3 },
        { "the host's output layer, taken up", [] (CadrelleProcessor& p) { return hostSetsAndItIsTakenUp (p, "outputLayerMode", 2.0f); },
          "outputLayerMode", 2 },
    };

    for (const auto how : { Leaves::byTheWindow, Leaves::byTheHost })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + (how == Leaves::byTheWindow ? ", the window leaves" : ", the host leaves"));
            CadrelleProcessor processor;
            processor.setSectionChain (sectionsNamed ({ "Intro", "Verse" }));
            ASSERT_TRUE (processor.setSyncMode (SyncMode::follower));

            ASSERT_TRUE (c.whileFollowing (processor));
            ASSERT_TRUE (leaveFollower (processor, how));
            ASSERT_TRUE (TestWaits::runPostedMessages());

            expectEverywhere (processor, c.id, c.expected);
            EXPECT_EQ (processor.copyPersistentState().syncMode, (int) SyncMode::off);
        }
    }
}

TEST_F (HostValueRaces, ARestoreAfterTheHostAskedToLeaveFollowerKeepsItsState)
{
    const ScopedAppDataFolder appData;

    CadrelleProcessor source;
    source.setSectionChain (sectionsNamed ({ "Intro", "Verse" }));
    source.setOutputLayerMode (CadrelleProcessor::OutputLayerMode::bassShimmer);
    hostSets (source, "bassLegato", 1.0f);
    hostSets (source, "bodyVoicing", 6.0f);
    const auto document = savedBlock (source);

    // The state saved as the instance began to follow holds the defaults: All, Bass Legato off,
    // Smooth.
    const struct
    {
        const char* what;
        bool asksFirst;
        int outputLayer, bassLegato, bodyVoicing;
    } cases[] {
        { "asks, then restores: the restored state stays", true, 5, 1, 6 },
        { "restores, then asks: the saved state comes back, with the output layer in force", false, 5, 0, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CadrelleProcessor processor;
        processor.setSectionChain (sectionsNamed ({ "Intro", "Verse" }));
        ASSERT_TRUE (processor.setSyncMode (SyncMode::follower));

        onAHostThread ([&]
        {
            if (c.asksFirst)
                hostSets (processor, "syncMode", 1.0f);

            processor.setStateInformation (document.getData(), (int) document.getSize());

            if (! c.asksFirst)
                hostSets (processor, "syncMode", 1.0f);
        });

        ASSERT_TRUE (TestWaits::runMessagesUntil ([&] { return processor.getSyncMode() == SyncMode::leader; }));
        ASSERT_TRUE (TestWaits::runPostedMessages()) << "the restore's last steps";

        expectEverywhere (processor, "outputLayerMode", c.outputLayer);
        expectEverywhere (processor, "bassLegato", c.bassLegato);
        expectEverywhere (processor, "bodyVoicing", c.bodyVoicing);
        expectEverywhere (processor, "syncMode", (int) SyncMode::leader);
        ASSERT_TRUE (processor.setSyncMode (SyncMode::off)) << "gives up the lead";
    }
}

TEST_F (HostValueRaces, AHostValueSetBetweenAnEditAndItsPushIsTheHosts)
{
    CadrelleProcessor processor;
    processor.editStoredState ([] (CadrelleProcessor::PersistentState& s) { s.shimmerVoicing = 4; });
    onAHostThread ([&] { hostSets (processor, "shimmerVoicing", 6.0f); });
    processor.syncHostParametersFromProcessorState (CadrelleProcessor::HostParameterSync::discrete);

    expectEverywhere (processor, "shimmerVoicing", 6);
}

TEST_F (HostValueRaces, AnOfflineRenderLeavesTheMusicSetAfterTheHostAskedToLeaveFollowerToTheSwitch)
{
    const ScopedAppDataFolder appData;

    for (const auto offline : { true, false })
    {
        SCOPED_TRACE (offline ? "offline" : "in real time");
        CadrelleProcessor processor;
        PlaybackTestSupport::TestHost host (processor);
        processor.setSectionChain (sectionsNamed ({ "Intro", "Verse" }));
        ASSERT_TRUE (processor.setSyncMode (SyncMode::follower));
        processor.setNonRealtime (offline);

        // The render thread takes the host's values up before the message thread switches.
        onAHostThread ([&]
        {
            hostSets (processor, "syncMode", 0.0f);
            hostSets (processor, "bodyVoicing", 6.0f);
            host.block (0.0, 256);
        });

        ASSERT_TRUE (TestWaits::runMessagesUntil ([&] { return processor.getSyncMode() == SyncMode::off; }));
        ASSERT_TRUE (TestWaits::runPostedMessages());
        expectEverywhere (processor, "bodyVoicing", 6);
    }
}

namespace
{
    /** The last value of one parameter that the processor told the host, on any thread. */
    class LastValueTheHostHeard : public juce::AudioProcessorListener
    {
    public:
        LastValueTheHostHeard (CadrelleProcessor& processorToWatch, const juce::String& id)
            : processor (processorToWatch), parameter (hostParameter (processorToWatch, id))
        {
            processor.addListener (this);
        }

        ~LastValueTheHostHeard() override { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override
        {
            if (index == parameter.getParameterIndex())
                last = juce::roundToInt (parameter.convertFrom0to1 (newValue));
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        std::atomic<int> last { -1 };

    private:
        CadrelleProcessor& processor;
        juce::RangedAudioParameter& parameter;
    };

    /** Holds the first thread other than the message thread inside the telling of one parameter,
        until released. */
    class HoldInsideTheTelling : private juce::AudioProcessorParameter::Listener
    {
    public:
        explicit HoldInsideTheTelling (juce::AudioProcessorParameter& parameterToWatch) : parameter (parameterToWatch)
        {
            parameter.addListener (this);
        }

        ~HoldInsideTheTelling() override { parameter.removeListener (this); }

        juce::WaitableEvent inside, release;

    private:
        void parameterValueChanged (int, float) override
        {
            if (juce::MessageManager::existsAndIsCurrentThread() || held.exchange (true))
                return;

            inside.signal();
            release.wait (TestWaits::patientMs);
        }

        void parameterGestureChanged (int, bool) override {}

        juce::AudioProcessorParameter& parameter;
        std::atomic<bool> held { false };
    };
}

TEST_F (HostValueRaces, TheHostHearsTheNewerOfTwoOwnWritesLastWhicheverIsToldFirst)
{
    // A restore on the host's thread writes the output layer and a voicing, and is held while it
    // tells the output layer; the window then writes the voicing and tells it; then the restore
    // tells its older voicing.
    CadrelleProcessor source;
    source.setOutputLayerMode (CadrelleProcessor::OutputLayerMode::bass);
    source.editStoredState ([] (CadrelleProcessor::PersistentState& s) { s.shimmerVoicing = 4; });
    const auto document = savedBlock (source);

    CadrelleProcessor processor;
    LastValueTheHostHeard heard (processor, "shimmerVoicing");
    HoldInsideTheTelling hold (hostParameter (processor, "outputLayerMode"));

    std::thread restorer ([&] { processor.setStateInformation (document.getData(), (int) document.getSize()); });
    const auto restoreHeld = hold.inside.wait (TestWaits::patientMs);
    processor.editStoredState ([] (CadrelleProcessor::PersistentState& s) { s.shimmerVoicing = 3; });
    processor.syncHostParametersFromProcessorState (CadrelleProcessor::HostParameterSync::discrete);
    hold.release.signal();
    restorer.join();

    ASSERT_TRUE (restoreHeld);
    ASSERT_TRUE (TestWaits::runPostedMessages()) << "the restore's last steps";
    EXPECT_EQ (heard.last.load(), 3);

    // A host that sends back what it heard, as a VST3 host does.
    const auto echoed = (float) heard.last.load();
    onAHostThread ([&] { hostSets (processor, "shimmerVoicing", echoed); });
    expectEverywhere (processor, "shimmerVoicing", 3);
}
