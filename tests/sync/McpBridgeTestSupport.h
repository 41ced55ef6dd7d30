/*
 * Builds bridges over a project held in memory, so a test can drive reads and writes and then
 * inspect the outcome. The configuration's callbacks read and change the fields of the owning
 * instance at the moment they are called, so a test may alter those fields after the bridge
 * exists. The callbacks and the clock capture that instance by address, so it must outlive each
 * bridge made from it. The free helpers read JSON, the order of keys and file permissions.
 */
#pragma once

#include "sync/McpPluginBridge.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

/** A stand-in instance for the MCP bridge tests: a project held as JSON, a clock the test moves,
    and a scratch root for the instance folders. Message thread.
*/
namespace McpBridgeTestSupport
{
    inline juce::var parse (const juce::String& text)
    {
        /* A malformed literal parses to a void value, which the assertion catches in debug builds. */
        const auto value = juce::JSON::parse (text);
        jassert (! value.isVoid());
        return value;
    }

    inline juce::String oneLine (const juce::var& value) { return juce::JSON::toString (value, true, 15); }

    inline juce::var readJsonFile (const juce::File& file) { return juce::JSON::parse (file.loadFileAsString()); }

    inline juce::StringArray keysOf (const juce::var& object)
    {
        juce::StringArray keys;

        if (auto* dynamic = object.getDynamicObject())
            for (const auto& property : dynamic->getProperties())
                keys.add (property.name.toString());

        return keys;
    }

    /** The permission bits of a path itself (a link is not followed). */
    inline int modeOf (const juce::File& file)
    {
        struct stat info {};
        /* The mask keeps the setuid, setgid and sticky bits beside the nine permission bits. A
           path that cannot be examined gives -1, which no real mode equals. */
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    }

    struct FakeInstance
    {
        juce::var project = parse (R"({"activeSectionIndex": 0, "sections": [{"name": "Verse"}]})");
        juce::int64 nowMs = 1'800'000'000'000;
        bool writable = true;
        juce::String readOnlyReason;
        juce::String activeSectionName = "Verse";

        /** Replaces how a project is applied; by default it is stored as given. */
        std::function<juce::Result (const juce::var&)> apply;
        /** Exports that fail, counted down, each giving a value that is no object. */
        int failingExports = 0;

        int applyCalls = 0;
        juce::StringArray appliedChangeIds;

        /* createTempFile only picks an unused name, so the folder does not exist until something
           makes it. */
        const juce::File root = juce::File::createTempFile ("mcp-instances");

        ~FakeInstance() { root.deleteRecursively(); }

        varnik::McpPluginBridge::Config makeConfig()
        {
            varnik::McpPluginBridge::Config config;
            config.exportJson = [this]
            {
                /* With failingExports at 2, the first two exports give a string and the third
                   gives the project again. */
                if (failingExports > 0)
                {
                    --failingExports;
                    return juce::var ("broken");
                }

                /* A deep copy, so edits to an exported value do not reach the held project. */
                return project.clone();
            };
            config.validateJson = [] (const juce::var&) { return juce::Result::ok(); };
            config.applyJson = [this] (const juce::var& incoming)
            {
                /* Counted before the override runs, so applies that it refuses are included. */
                ++applyCalls;

                if (apply != nullptr)
                    return apply (incoming);

                project = incoming.clone();
                return juce::Result::ok();
            };
            config.describe = [this]
            {
                varnik::McpPluginBridge::Description description;
                description.product = "Cadrelle";
                description.pluginVersion = "1.3.7";
                description.activeSectionName = activeSectionName;
                description.sectionCount = 1;
                description.writable = writable;
                description.readOnlyReason = readOnlyReason;
                return description;
            };
            config.onApplied = [this] (const juce::String& changeId) { appliedChangeIds.add (changeId); };
            config.navigationKeys = { "activeSectionIndex" };
            config.instancesDirectory = root;
            return config;
        }

        std::unique_ptr<varnik::McpPluginBridge> makeBridge()
        {
            return makeBridge (makeConfig());
        }

        std::unique_ptr<varnik::McpPluginBridge> makeBridge (varnik::McpPluginBridge::Config config)
        {
            return std::make_unique<varnik::McpPluginBridge> (std::move (config), [this] { return nowMs; });
        }

        /* The project must hold a JSON object here, as any other value has no dynamic object to
           write to. */
        void setProperty (const juce::Identifier& key, const juce::var& value) { project.getDynamicObject()->setProperty (key, value); }
    };
}
