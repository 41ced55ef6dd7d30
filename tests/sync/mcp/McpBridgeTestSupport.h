#pragma once

#include "TestWaits.h"
#include "sync/mcp/McpPluginBridge.h"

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
        const auto value = juce::JSON::parse (text);
        jassert (! value.isVoid());
        return value;
    }

    inline juce::String oneLine (const juce::var& value) { return juce::JSON::toString (value, true, 15); }

    inline juce::var readJsonFile (const juce::File& file) { return juce::JSON::parse (file.loadFileAsString()); }

    /** The names, without extension, of the "*.json" files in the folder, in name order. */
    inline juce::StringArray jsonFileNames (const juce::File& folder)
    {
        juce::StringArray names;

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.json"))
            names.add (file.getFileNameWithoutExtension());

        names.sort (false);
        return names;
    }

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
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    }

    struct FakeInstance
    {
        juce::var project = parse (R"({"activeSectionIndex": 0, "sections": [{"name": "Verse"}]})");
        juce::int64 nowMs = 1'800'000'000'000;
        bool writable = true;
        juce::String readOnlyReason;
        juce::String activeSectionName = "Verse";

        /** Replaces how a project is checked; by default every project passes. */
        std::function<juce::Result (const juce::var&)> validate;
        /** Replaces how a project is applied; by default it is stored as given. */
        std::function<juce::Result (const juce::var&)> apply;
        /** Exports that fail, counted down, each giving a value that is no object. */
        int failingExports = 0;

        int applyCalls = 0;
        juce::StringArray appliedChangeIds;

        const juce::File root = juce::File::createTempFile ("mcp-instances");

        ~FakeInstance() { root.deleteRecursively(); }

        varnik::McpPluginBridge::Config makeConfig()
        {
            varnik::McpPluginBridge::Config config;
            config.exportJson = [this]
            {
                if (failingExports > 0)
                {
                    --failingExports;
                    return juce::var ("broken");
                }

                return project.clone();
            };
            config.validateJson = [this] (const juce::var& incoming)
            { return validate != nullptr ? validate (incoming) : juce::Result::ok(); };
            config.applyJson = [this] (const juce::var& incoming)
            {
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
            auto bridge = std::make_unique<varnik::McpPluginBridge> (std::move (config), [this] { return nowMs; });
            bridge->start();
            return bridge;
        }

        void setProperty (const juce::Identifier& key, const juce::var& value) { project.getDynamicObject()->setProperty (key, value); }
    };

    /** Plays the MCP server: it knows the instance only by its folder, writes each request as
        "id.tmp" and renames it to "id.json", and reads only "responses/id.json". The message
        loop runs the bridge's tick; the client never calls the bridge.
    */
    class McpFileClient
    {
    public:
        using Clock = std::function<juce::int64()>;
        using Fields = std::initializer_list<std::pair<const char*, juce::var>>;

        McpFileClient (juce::File instanceFolderToUse, Clock clockToUse)
            : instanceFolder (std::move (instanceFolderToUse)), clock (std::move (clockToUse))
        {
        }

        /** The folder of the one instance below root that announces itself. */
        static juce::File findInstanceFolder (const juce::File& root)
        {
            for (const auto& folder : root.findChildFiles (juce::File::findDirectories, false))
                if (folder.getChildFile ("presence.json").existsAsFile())
                    return folder;

            return {};
        }

        juce::var presence() const { return readJsonFile (instanceFolder.getChildFile ("presence.json")); }

        /** A well-formed request with a fresh id, created now and valid for ten minutes. */
        juce::var makeRequest (const juce::String& operation, Fields fields = {})
        {
            auto* request = new juce::DynamicObject();
            request->setProperty ("format", "varnik-mcp-request");
            request->setProperty ("version", 1);
            request->setProperty ("requestId", "r" + juce::String (++requestCount));
            request->setProperty ("instanceId", instanceFolder.getFileName());
            request->setProperty ("operation", operation);
            request->setProperty ("createdAtMs", clock());
            request->setProperty ("expiresAtMs", clock() + 600000);

            for (const auto& [key, value] : fields)
                request->setProperty (key, value);

            return juce::var (request);
        }

        /** Sends a request and waits for its answer. */
        juce::var send (const juce::String& operation, Fields fields = {})
        {
            return sendRequest (makeRequest (operation, fields));
        }

        juce::var sendRequest (const juce::var& request)
        {
            drop (request["requestId"].toString(), juce::JSON::toString (request, true));
            return awaitResponse (request["requestId"].toString());
        }

        /** Writes text as a finished request file, the way a careful server does. */
        void drop (const juce::String& name, const juce::String& text) const
        {
            const auto staged = requests().getChildFile (name + ".tmp");
            EXPECT_TRUE (staged.replaceWithText (text));
            EXPECT_TRUE (staged.moveFileTo (requests().getChildFile (name + ".json")));
        }

        /** Waits, bounded, for responses/name.json, reads it and collects it. */
        juce::var awaitResponse (const juce::String& name) const
        {
            const auto file = responses().getChildFile (name + ".json");

            TestWaits::runMessagesUntil ([&file] { return file.existsAsFile(); });

            const auto response = readJsonFile (file);
            EXPECT_TRUE (response.isObject()) << "no answer to " << name;
            file.deleteFile();
            return response;
        }

        /** Lets the bridge tick once or more without a request. */
        static void letTimePass (int milliseconds = 150)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
        }

        juce::File requests() const { return instanceFolder.getChildFile ("requests"); }
        juce::File responses() const { return instanceFolder.getChildFile ("responses"); }

    private:
        juce::File instanceFolder;
        Clock clock;
        int requestCount = 0;
    };

    /** "code: message", or "ok" for a successful answer, so a failure shows what came back. */
    inline juce::String outcomeOf (const juce::var& response)
    {
        return (bool) response["ok"] ? juce::String ("ok") : response["errorCode"].toString() + ": " + response["errorMessage"].toString();
    }
}
