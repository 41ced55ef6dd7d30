#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace varnik
{
    /** The file-based bridge through which an MCP server outside the plug-in reads, checks and
        replaces this instance's portable project.

        It reaches the project only through the callbacks of its Config. This build keeps the
        configuration and the instance's identity; it writes no files and calls no callback, as
        the request and response protocol comes with the sync subsystem. Message thread:
        construction and destruction.
    */
    class McpPluginBridge
    {
    public:
        /** What the bridge announces about the instance, and whether it may be written. */
        struct Description
        {
            juce::String product;
            juce::String pluginVersion;
            juce::String displayName;
            juce::String instanceName;
            juce::String roleId;
            juce::String instrumentId;
            juce::String activeSectionName;
            int sectionCount = 0;
            bool writable = true;
            juce::String readOnlyReason;
        };

        /** Filled by a productResource callback. */
        struct ProductResourceResult
        {
            juce::var payload;
            juce::String errorCode;
            bool contentChanged = false;
        };

        struct Config
        {
            std::function<juce::var()> exportJson;
            std::function<juce::Result (const juce::var&)> validateJson;
            std::function<juce::Result (const juce::var&)> applyJson;

            /** Writes into its second argument the project that applying the first would give. */
            std::function<juce::Result (const juce::var&, juce::var&)> resolveJson;

            std::function<Description()> describe;

            /** Told the change id of every change the bridge applied; may be empty. */
            std::function<void (const juce::String& changeId)> onApplied;

            /** Serves product-specific resource operations; may be empty. */
            std::function<juce::Result (const juce::String& operation, const juce::var& payload, ProductResourceResult& result)> productResource;

            /** Top-level project keys that only move the user's view. */
            juce::StringArray navigationKeys;

            /** Root of all instance folders; the empty file means getDefaultInstancesDirectory(). */
            juce::File instancesDirectory;
        };

        explicit McpPluginBridge (Config configToUse);

        /** The standard root of all instance folders, below the application-data folder. */
        static juce::File getDefaultInstancesDirectory();

        /** A fresh identifier for every bridge: a UUID in dashed, lower-case form. */
        const juce::String& getInstanceId() const noexcept { return instanceId; }

    private:
        const Config config;
        const juce::String instanceId;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (McpPluginBridge)
    };
}
