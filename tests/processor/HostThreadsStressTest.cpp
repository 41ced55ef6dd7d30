#include "HostParameterFields.h"
#include "PlaybackTestSupport.h"
#include "TestSeed.h"
#include "TestWaits.h"
#include "io/ScopedAppDataFolder.h"
#include "state/HostStateBlock.h"
#include "sync/InstanceSync.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <iterator>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

using namespace ProcessorTestSupport;

namespace
{
    using HostThreadsStress = ProcessorTestSupport::MessageThreadTest;

    int stateNodesIn (const juce::MemoryBlock& block)
    {
        const auto document = CadrelleState::documentFromHostBlock (block.getData(), (int) block.getSize());

        if (document == nullptr)
            return -1;

        int count = 0;

        for (auto* child : document->getChildIterator())
            count += child->hasTagName ("PersistentState") ? 1 : 0;

        return count;
    }
}

// The message thread edits with its message loop running (so JUCE's parameter timer flushes into
// the state tree), the audio thread plays, a host thread saves and restores, and an automation
// thread moves the host parameters, all at once. Run under ThreadSanitizer to see races; here it
// proves that nothing crashes or tears and that every save stays readable.
TEST_F (HostThreadsStress, MessageAudioHostAndAutomationThreadsAtOnce)
{
    const auto seed = TestSeed::randomSeed();

    CadrelleProcessor processor;
    PlaybackTestSupport::TestHost host (processor);
    processor.setSectionChain (sectionsNamed ({ "Intro", "Verse", "Chorus" }));

    std::atomic<bool> running { true };
    std::atomic<int> unreadableSaves { 0 };
    std::atomic<int> restores { 0 };

    std::thread audio ([&]
                       {
        for (double ppq = 0.0; running.load(); ppq += 0.25)
            host.block (ppq, 256); });

    std::thread hostThread ([&, random = std::mt19937 (seed + 1)]() mutable
                            {
        juce::MemoryBlock lastSave;

        while (running.load())
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);

            if (stateNodesIn (block) != 1)
                ++unreadableSaves;

            // Now and then the host reloads its project, sometimes an older save of it.
            if (random() % 3 == 0)
            {
                const auto& toRestore = lastSave.isEmpty() || random() % 2 == 0 ? block : lastSave;
                processor.setStateInformation (toRestore.getData(), (int) toRestore.getSize());
                ++restores;
            }

            lastSave = block;
        } });

    std::thread automation ([&, random = std::mt19937 (seed + 2)]() mutable
                            {
        // The sync role stays off: a follower's state would follow a leader instead of the host.
        juce::Array<juce::AudioProcessorParameter*> parameters;

        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged == nullptr || ranged->getParameterID() != "syncMode")
                parameters.add (parameter);

        while (running.load())
        {
            auto* parameter = parameters[(int) (random() % (unsigned) parameters.size())];
            parameter->setValueNotifyingHost ((float) (random() % 1001) / 1000.0f);
            std::this_thread::yield();
        } });

    std::mt19937 random (seed);
    const char* progressions[] = { "Am F", "C G", "Dm7 G7 Cmaj7", "E:2 B:2" };

    for (int edit = 0; edit < 150; ++edit)
    {
        switch (random() % 4)
        {
            case 0: processor.setProgression (progressions[random() % 4]); break;
            case 1: processor.selectSection ((int) (random() % 3)); break;
            case 2: processor.setOutputLayerMode ((CadrelleProcessor::OutputLayerMode) (random() % 7)); break;
            default: processor.setSectionChain (sectionsNamed ({ "Intro", "Verse", random() % 2 == 0 ? "Chorus" : "Bridge" })); break;
        }

        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }

    // A loaded machine may have held the host's thread back all along.
    const auto hostRestored = TestWaits::runMessagesUntil ([&] { return restores.load() > 0; });

    running = false;
    audio.join();
    hostThread.join();
    automation.join();
    ASSERT_TRUE (TestWaits::runPostedMessages()) << "the restores' last steps";

    EXPECT_TRUE (hostRestored);
    EXPECT_EQ (unreadableSaves.load(), 0);

    // Whatever state the race left, it saves and restores whole.
    const auto saved = savedBlock (processor);
    EXPECT_EQ (stateNodesIn (saved), 1);

    CadrelleProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_TRUE (CadrelleProcessor::makePersistentValueTree (restored.copyPersistentState())
                     .isEquivalentTo (CadrelleProcessor::makePersistentValueTree (processor.copyPersistentState())));
}

namespace
{
    const auto& stressedParameters = HostParameterFields::all;
    constexpr int numStressed = HostParameterFields::count;
    constexpr int syncModeIndex = 0, outputLayerIndex = 1;
    constexpr int followerMode = (int) InstanceSync::Mode::follower;

    /** Every writer takes the next number as it writes, under one lock, so the last writer of a
        parameter is defined; what it wrote is what everything must hold once the threads stop. A
        writer may write again from inside its own write, as a host answers a push at once.

        A Sync Mode written also moves the music: the instance saves its state as it begins to
        follow, and a move away from Follower brings the saved music back as that write's own,
        while the output layer stays as it is, as nothing but this instance ever sets it. Only the
        window begins to follow; while it follows, nobody but a restore writes the music, which a
        follower takes from its leader. */
    class LastWriters
    {
    public:
        template <typename Write>
        void write (const char* who, Write&& writeAndSayWhat)
        {
            const std::scoped_lock lock (mutex);
            const auto outer = writingThread.exchange (std::this_thread::get_id());
            // Taken as the write begins: one made from inside it comes after it.
            const auto number = ++counter;
            const auto outerNumber = std::exchange (writing, number);
            record (number, who, writeAndSayWhat());
            writing = outerNumber;
            writingThread = outer;
        }

        /** Inside a write: the Sync Mode it is about to switch to, so that whatever the switch's
            pushes bring on, such as a host's answer, comes after the switch. */
        void switchingSyncModeTo (InstanceSync::Mode mode) { followTo (writing, (int) mode == followerMode, false); }

        /** True inside a write of the calling thread. A write from inside a parameter's listener
            is made only there: waiting for another writer could wait on JUCE's listener lock that
            writer needs. */
        bool isWritingOnThisThread() const noexcept { return writingThread.load() == std::this_thread::get_id(); }

        /** Inside a write: whether the last Sync Mode written is Follower. */
        bool following() const noexcept { return followingNow; }

        /** How often the following stopped, and how often the host stopped it. */
        int leaves() const
        {
            const std::scoped_lock lock (mutex);
            return timesLeft;
        }

        int leavesTheHostAskedFor() const
        {
            const std::scoped_lock lock (mutex);
            return timesTheHostLeft;
        }

        struct Entry
        {
            juce::uint64 number = 0;
            int value = -1;
            const char* who = "";
        };

        Entry lastOf (int index) const
        {
            const std::scoped_lock lock (mutex);
            return last[(size_t) index];
        }

    private:
        template <typename Values>
        void record (juce::uint64 number, const char* who, const Values& written)
        {
            for (const auto& [index, value] : written)
            {
                if (index == syncModeIndex)
                    followTo (number, value == followerMode, juce::String (who) == "the host");

                if (last[(size_t) index].number < number)
                    last[(size_t) index] = { number, value, who };
            }
        }

        void followTo (juce::uint64 number, bool follows, bool byTheHost)
        {
            if (follows && ! followingNow)
                savedBeforeFollowing = last;

            if (! follows && followingNow)
            {
                for (int i = outputLayerIndex + 1; i < numStressed; ++i)
                    last[(size_t) i] = { number, savedBeforeFollowing[(size_t) i].value, "the state saved before following" };

                ++timesLeft;
                timesTheHostLeft += byTheHost ? 1 : 0;
            }

            followingNow = follows;
        }

        mutable std::recursive_mutex mutex;
        std::atomic<std::thread::id> writingThread {};
        juce::uint64 counter = 0, writing = 0;
        std::array<Entry, numStressed> last {}, savedBeforeFollowing {};
        bool followingNow = false;
        int timesLeft = 0, timesTheHostLeft = 0;
    };

    using Written = std::vector<std::pair<int, int>>;

    /** A host that now and then answers a push it hears on the message thread, inside an edit in
        the window, by setting another parameter from inside it, as a host may from its own
        listener. */
    class AnsweringHost : public juce::AudioProcessorListener
    {
    public:
        AnsweringHost (CadrelleProcessor& processorToAnswer, LastWriters& writersToJoin, unsigned int seed)
            : processor (processorToAnswer), writers (writersToJoin), random (seed)
        {
            processor.addListener (this);
        }

        ~AnsweringHost() override { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
        {
            // The same parameter or a later one, so the parameters' own listener locks nest in one
            // order only; never the Sync Mode, which only the window and the other host threads
            // move, and no music while the instance follows.
            if (! juce::MessageManager::existsAndIsCurrentThread() || ! writers.isWritingOnThisThread() || answering)
                return;

            const auto first = juce::jmax (1, index);
            const auto last = writers.following() ? outputLayerIndex + 1 : numStressed;

            if (first >= last || random() % 4 != 0)
                return;

            const juce::ScopedValueSetter<bool> inside (answering, true);
            const auto other = first + (int) (random() % (unsigned) (last - first));
            auto& parameter = hostParameter (processor, stressedParameters[other].id);
            const auto normalised = (float) (random() % 1001) / 1000.0f;

            writers.write ("the host answering a push", [&]
            {
                parameter.setValueNotifyingHost (normalised);
                ++answers;
                return Written { { other, juce::roundToInt (parameter.convertFrom0to1 (normalised)) } };
            });
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        int answers = 0;

    private:
        CadrelleProcessor& processor;
        LastWriters& writers;
        std::mt19937 random;
        bool answering = false;
    };

    int plainValueOfIndex (CadrelleProcessor& processor, int index)
    {
        return plainValueOf (processor, stressedParameters[index].id);
    }

    /** What a document the processor saved holds for each parameter. */
    Written valuesIn (const juce::MemoryBlock& block)
    {
        Written values;

        if (const auto saved = persistentStateIn (block))
            for (int i = 1; i < numStressed; ++i) // a restore keeps the Sync Mode set at run time
                values.emplace_back (i, saved->getIntAttribute (stressedParameters[i].id, -1));

        return values;
    }
}

// Host threads set parameters, with and without gestures, and now and then restore an older
// save; the message thread edits in the window, pushes, and begins and stops following; the host
// stops the following too, with restores before and after its word is put in force; the audio
// thread plays. Once every thread has stopped and the message loop has drained, each parameter,
// the state and the next save agree on the value of the parameter's last writer.
TEST_F (HostThreadsStress, EveryParameterTheStateAndTheSaveHoldTheLastWritersValue)
{
    const ScopedAppDataFolder appData;
    const auto seed = TestSeed::randomSeed();

    CadrelleProcessor processor;
    PlaybackTestSupport::TestHost host (processor);
    processor.setSectionChain (sectionsNamed ({ "Intro", "Verse", "Chorus" }));

    // Set at run time from the start, so a restore always keeps the running Sync Mode.
    ASSERT_TRUE (processor.setSyncMode (InstanceSync::Mode::off));

    LastWriters writers;
    std::atomic<bool> running { true };
    std::atomic<int> hostWrites { 0 }, restores { 0 }, restoresWhileFollowing { 0 };

    writers.write ("the start", [&]
    {
        Written all;
        for (int i = 0; i < numStressed; ++i)
            all.emplace_back (i, plainValueOfIndex (processor, i));
        return all;
    });

    AnsweringHost answeringHost (processor, writers, seed + 3);

    std::thread audio ([&]
    {
        for (double ppq = 0.0; running.load(); ppq += 0.25)
            host.block (ppq, 256);
    });

    const auto hostThread = [&] (unsigned int threadSeed, bool restoresToo)
    {
        std::mt19937 random (threadSeed);
        std::vector<juce::MemoryBlock> saves;

        while (running.load())
        {
            // Often while the instance follows, so that restores meet the following's end.
            if (restoresToo && random() % (processor.getSyncMode() == InstanceSync::Mode::follower ? 2u : 16u) == 0)
            {
                juce::MemoryBlock block;
                processor.getStateInformation (block);
                saves.push_back (std::move (block));

                const auto& document = saves[random() % saves.size()];
                writers.write ("a restore", [&]
                {
                    restoresWhileFollowing += processor.getSyncMode() == InstanceSync::Mode::follower ? 1 : 0;
                    processor.setStateInformation (document.getData(), (int) document.getSize());
                    return valuesIn (document);
                });
                ++restores;
                continue;
            }

            writers.write ("the host", [&]
            {
                // Now and then the Sync Mode, Off or Leader: only the window begins to follow, and
                // the window stops following as often as the host does.
                const auto others = writers.following() ? outputLayerIndex : numStressed - 1;
                const auto index = random() % 64 == 0 ? syncModeIndex : 1 + (int) (random() % (unsigned) others);
                auto& parameter = hostParameter (processor, stressedParameters[index].id);
                const auto normalised = index == syncModeIndex ? (random() % 2 == 0 ? 0.0f : 0.5f) : (float) (random() % 1001) / 1000.0f;
                const auto gesture = random() % 2 == 0;

                if (gesture)
                    parameter.beginChangeGesture();

                parameter.setValueNotifyingHost (normalised);

                if (gesture)
                    parameter.endChangeGesture();

                return Written { { index, juce::roundToInt (parameter.convertFrom0to1 (normalised)) } };
            });
            ++hostWrites;
            std::this_thread::yield();
        }
    };

    std::thread automation (hostThread, seed + 1, false);
    std::thread restoringHost (hostThread, seed + 2, true);

    // With no writer at work, and the message thread done with what they left: a restore's last
    // steps, a Sync Mode the host set, every value that waits.
    const auto everyParameterHoldsItsLastWritersValue = [&]
    {
        if (! TestWaits::runPostedMessages())
        {
            ADD_FAILURE() << "the message loop never drained";
            return false;
        }

        const auto saved = savedPersistentState (processor);

        if (saved == nullptr || ! TestWaits::runPostedMessages())
        {
            ADD_FAILURE() << "no save";
            return false;
        }

        const auto state = processor.copyPersistentState();
        auto holds = (int) processor.getSyncMode() == writers.lastOf (syncModeIndex).value;
        EXPECT_TRUE (holds) << "the mode in force";

        for (int i = 0; i < numStressed; ++i)
        {
            const auto& p = stressedParameters[i];
            const auto last = writers.lastOf (i);
            SCOPED_TRACE (juce::String (p.id) + ", last written by writer " + juce::String (last.number) + ", " + last.who);
            const int held[] { plainValueOfIndex (processor, i), p.stateValue (state), saved->getIntAttribute (p.id, -1) };
            EXPECT_EQ (held[0], last.value) << "the parameter";
            EXPECT_EQ (held[1], last.value) << "the state";
            EXPECT_EQ (held[2], last.value) << "the next save";
            holds = holds && held[0] == last.value && held[1] == last.value && held[2] == last.value;
        }

        return holds;
    };

    // The window: each edit as the editor makes it, then a turn of the message loop, where the
    // host's values are taken up and the restores' last steps run; for some seconds and some
    // hundred edits, and however slow the machine, until every writer has written. Now and then
    // every writer waits while each value is checked, so that a fault shows where it happens,
    // not only where nothing wrote over it.
    std::mt19937 random (seed);
    const auto start = juce::Time::getMillisecondCounter();
    const auto elapsed = [start] { return juce::Time::getMillisecondCounter() - start; };
    const auto everyWriterWrote = [&]
    {
        return hostWrites.load() > 0 && restores.load() > 0 && answeringHost.answers > 0 && writers.leavesTheHostAskedFor() > 0
            && writers.leaves() > writers.leavesTheHostAskedFor() && restoresWhileFollowing.load() > 0;
    };

    auto checksHeld = true;

    for (int edit = 0; checksHeld && (edit < 300 || elapsed() < 3000 || ! everyWriterWrote()) && elapsed() < (juce::uint32) TestWaits::patientMs; ++edit)
    {
        if (edit % 20 == 19)
        {
            writers.write ("nobody: the values are checked", [&]
            {
                SCOPED_TRACE ("at edit " + juce::String (edit));
                checksHeld = everyParameterHoldsItsLastWritersValue();
                return Written {};
            });
        }

        writers.write ("the window", [&]() -> Written
        {
            // A follower's music comes from its leader, and the instance follows until the
            // message thread has put in force a move away that the host asked for.
            const auto follows = processor.getSyncMode() == InstanceSync::Mode::follower;
            const auto pick = random() % 4;

            switch (follows && (pick == 1 || pick == 2) ? 0 : pick)
            {
                case 0:
                {
                    const auto mode = (int) (random() % CadrelleProcessor::numOutputLayerModes);
                    processor.setOutputLayerMode ((CadrelleProcessor::OutputLayerMode) mode);
                    return { { outputLayerIndex, mode } };
                }
                case 1:
                {
                    const auto index = 2 + (int) (random() % 3);
                    bool CadrelleProcessor::PersistentState::* fields[] { &CadrelleProcessor::PersistentState::bassLegato,
                                                                           &CadrelleProcessor::PersistentState::bodyLegato,
                                                                           &CadrelleProcessor::PersistentState::shimmerLegato };
                    const auto field = fields[index - 2];
                    auto toggled = false;
                    processor.editStoredState ([&] (CadrelleProcessor::PersistentState& s) { toggled = s.*field = ! (s.*field); });
                    processor.syncHostParametersFromProcessorState (CadrelleProcessor::HostParameterSync::discrete);
                    return { { index, (int) toggled } };
                }
                case 2:
                {
                    // A combo box reports a choice only when it differs from the one it shows.
                    const auto body = random() % 2 == 0;
                    const auto step = 1 + (int) (random() % 6);
                    auto voicing = 0;
                    processor.editStoredState ([&] (CadrelleProcessor::PersistentState& s)
                    {
                        voicing = ((body ? s.bodyVoicing : s.shimmerVoicing) + step) % 7;

                        if (body)
                            s.inversionType = s.bodyVoicing = voicing;
                        else
                            s.shimmerVoicing = voicing;
                    });
                    processor.syncHostParametersFromProcessorState (CadrelleProcessor::HostParameterSync::discrete);
                    return { { body ? 5 : 6, voicing } };
                }
                default:
                {
                    const auto mode = (InstanceSync::Mode) (random() % (follows ? 2 : 3));
                    writers.switchingSyncModeTo (mode);
                    processor.setSyncMode (mode);
                    return { { syncModeIndex, (int) mode } };
                }
            }
        });

        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    running = false;
    audio.join();
    automation.join();
    restoringHost.join();

    EXPECT_GT (hostWrites.load(), 0);
    EXPECT_GT (restores.load(), 0);
    EXPECT_GT (answeringHost.answers, 0);
    EXPECT_GT (writers.leaves() - writers.leavesTheHostAskedFor(), 0) << "the window stopped following";
    EXPECT_GT (writers.leavesTheHostAskedFor(), 0) << "the host stopped following";
    EXPECT_GT (restoresWhileFollowing.load(), 0);
    EXPECT_TRUE (everyParameterHoldsItsLastWritersValue()) << "once every thread stopped";
    EXPECT_EQ ((int) processor.getSyncMode(), writers.lastOf (0).value) << "the mode in force";
    ASSERT_TRUE (processor.setSyncMode (InstanceSync::Mode::off)) << "gives up the lead";
}
