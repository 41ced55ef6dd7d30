/*
 * Checks a bridge at rest: where its default folder lies, and that creating and destroying it has
 * no side effects. Both tests redirect the application data first, so the expected path and the
 * empty-folder check concern that folder alone.
 */
#include "sync/McpPluginBridge.h"
#include "kit/AppDataFolder.h"
#include "kit/ScopedAppDataFolder.h"

#include <gtest/gtest.h>

TEST (McpPluginBridge, DefaultInstancesFolderLiesBelowTheApplicationData)
{
    const ScopedAppDataFolder appData;

    EXPECT_EQ (varnik::McpPluginBridge::getDefaultInstancesDirectory().getFullPathName(),
               appData.getFolder().getChildFile ("VARNIK/MCP/bridge/v1/instances").getFullPathName());
}

TEST (McpPluginBridge, ConstructionAndTeardownTouchNeitherDiskNorProject)
{
    const ScopedAppDataFolder appData;
    int callbackCalls = 0;

    varnik::McpPluginBridge::Config config;
    const auto countedResult = [&] (const juce::var&)
    {
        ++callbackCalls;
        return juce::Result::ok();
    };

    config.exportJson = [&]
    {
        ++callbackCalls;
        return juce::var();
    };
    config.validateJson = countedResult;
    config.applyJson = countedResult;
    config.describe = [&]
    {
        ++callbackCalls;
        return varnik::McpPluginBridge::Description();
    };
    config.navigationKeys = { "activeSectionIndex" };

    juce::String firstId;

    {
        const varnik::McpPluginBridge first (config);
        // The first bridge takes a copy, so the configuration is still whole when the second one
        // takes it over.
        const varnik::McpPluginBridge second (std::move (config));
        firstId = first.getInstanceId();

        EXPECT_NE (first.getInstanceId(), second.getInstanceId());
    }

    // A dashed UUID is 32 hex digits and four hyphens, hence 36. These checks sit outside the
    // block so that the destructors are covered too.
    EXPECT_EQ (firstId.length(), 36);
    EXPECT_EQ (firstId, firstId.toLowerCase());
    EXPECT_FALSE (juce::Uuid (firstId).isNull());
    EXPECT_EQ (callbackCalls, 0);
    EXPECT_EQ (appData.getFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}
