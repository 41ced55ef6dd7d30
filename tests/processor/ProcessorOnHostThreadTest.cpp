#include "ProcessorTestSupport.h"
#include "TestWaits.h"
#include "processor/HostParameterIds.h"
#include "sync/InstanceSync.h"
#include "sync/mcp/McpPluginBridge.h"

#include <gtest/gtest.h>

using namespace ProcessorTestSupport;

namespace
{
    /** What the host does with a processor between building and destroying it, all on its thread. */
    enum class HostUse
    {
        none,
        setAndSave,             // sets a value and saves at once, before the message thread took it up
        setSaveAndRestore,      // ... and restores the save, whose last steps go to the message thread
        setAndWaitForTheMessageThread // sets a value and waits until the message thread took it up
    };

    int filesIn (const juce::File& folder)
    {
        return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories);
    }
}

// JUCE's VST3 client on Linux builds and destroys the processor on the host's thread while its
// own message thread dispatches. Whatever the processor starts may reach it from the message
// thread at once, so it must find the processor whole; and whatever is under way there when the
// host destroys it must not outlive it. Run under ThreadSanitizer to see races; here each round
// proves that nothing crashes, that the host's value reaches the save, and that no processor
// leaves its files behind.
TEST (ProcessorOnHostThread, BuiltUsedAndDestroyedWhileTheMessageThreadDispatches)
{
    const HostUse uses[] { HostUse::none, HostUse::setAndSave, HostUse::setSaveAndRestore, HostUse::setAndWaitForTheMessageThread };
    constexpr int rounds = 20;

    for (int round = 0; round < rounds; ++round)
    {
        const auto use = uses[round % std::size (uses)];
        auto processor = std::make_unique<CadrelleProcessor>();

        if (use != HostUse::none)
        {
            constexpr int bodyOnly = (int) CadrelleProcessor::OutputLayerMode::body;
            hostSets (*processor, HostParameterIds::outputLayerMode, (float) bodyOnly);

            if (use == HostUse::setAndWaitForTheMessageThread)
            {
                // What the constructor started runs there: the host-change poll takes the value
                // up, and the instance sync and the MCP bridge announce the instance.
                const auto presence = processor->getInstanceSync().getPublisher().getFile();
                const auto bridgePresence = varnik::McpPluginBridge::getDefaultInstancesDirectory()
                                                .getChildFile (processor->getMcpBridgeInstanceId())
                                                .getChildFile ("presence.json");

                EXPECT_TRUE (TestWaits::sleepUntil ([&]
                                                    {
                                                        return processor->copyPersistentState().outputLayerMode == bodyOnly
                                                            && presence.existsAsFile() && bridgePresence.existsAsFile();
                                                    }))
                    << "round " << round;
            }
            else
            {
                const auto block = savedBlock (*processor);
                const auto saved = persistentStateIn (block);
                ASSERT_NE (saved, nullptr) << "round " << round;
                EXPECT_EQ (saved->getIntAttribute (HostParameterIds::outputLayerMode, -1), bodyOnly) << "round " << round;

                if (use == HostUse::setSaveAndRestore)
                    processor->setStateInformation (block.getData(), (int) block.getSize());
            }
        }

        processor.reset();
    }

    EXPECT_EQ (filesIn (InstanceSync::CadrelleInstanceSync::defaultSharedFolder()), 0) << "presence files left behind";
    EXPECT_EQ (filesIn (varnik::McpPluginBridge::getDefaultInstancesDirectory()), 0) << "MCP bridge folders left behind";
}
