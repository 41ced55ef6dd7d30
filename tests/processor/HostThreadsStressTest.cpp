#include "PlaybackTestSupport.h"
#include "TestSeed.h"
#include "state/HostStateBlock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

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

    running = false;
    audio.join();
    hostThread.join();
    automation.join();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_GT (restores.load(), 0);
    EXPECT_EQ (unreadableSaves.load(), 0);

    // Whatever state the race left, it saves and restores whole.
    const auto saved = savedBlock (processor);
    EXPECT_EQ (stateNodesIn (saved), 1);

    CadrelleProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_TRUE (CadrelleProcessor::makePersistentValueTree (restored.copyPersistentState())
                     .isEquivalentTo (CadrelleProcessor::makePersistentValueTree (processor.copyPersistentState())));
}
