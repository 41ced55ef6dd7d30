/*
 * Checks the life of the MCP bridge outside its requests: start-up, the presence file and its
 * lease, how the description is tidied, the writer that puts JSON files in place, and the clean-up
 * at the end. FakeInstance supplies the callbacks and a clock that moves only when a test moves
 * it, so the tests set the time and call timerCallback() themselves instead of waiting. A bridge
 * does nothing until start(), and one started off the message thread puts its start-up off until a
 * tick. Failures are read from getLastError() and from what is, or is not, on disk.
 */
#include "McpBridgeTestSupport.h"
#include "io/ScopedAppDataFolder.h"

#include <thread>

using namespace McpBridgeTestSupport;
using varnik::McpPluginBridge;

namespace
{
    /** A bridge made off the message thread, as some hosts do, so start-up waits for a tick. */
    std::unique_ptr<McpPluginBridge> makeOffMessageThread (FakeInstance& instance, McpPluginBridge::Config config)
    {
        // Both the making and the start happen on the other thread. The join comes before the
        // return, so the pointer is complete when it is handed over.
        std::unique_ptr<McpPluginBridge> bridge;
        std::thread ([&] { bridge = instance.makeBridge (std::move (config)); }).join();
        return bridge;
    }
}

TEST (McpPluginBridge, StandardInstancesFolderLiesBelowTheApplicationData)
{
    // Must exist before the default folder is asked for, as it decides where the application data
    // lies.
    const ScopedAppDataFolder appData;
    const auto expected = appData.getFolder().getChildFile ("VARNIK/MCP/bridge/v1/instances");
    EXPECT_EQ (McpPluginBridge::getDefaultInstancesDirectory(), expected);

    FakeInstance instance;
    auto config = instance.makeConfig();
    // An empty path selects the standard folder; the fake's scratch root would hide that choice.
    config.instancesDirectory = juce::File();
    McpPluginBridge bridge (std::move (config));
    bridge.start();

    EXPECT_EQ (bridge.getInstanceFolder(), expected.getChildFile (bridge.getInstanceId()));
    EXPECT_TRUE (bridge.getInstanceFolder().getChildFile ("presence.json").existsAsFile());
}

TEST (McpPluginBridge, AsksAndWritesNothingUntilStarted)
{
    FakeInstance instance;
    auto config = instance.makeConfig();
    int asked = 0;
    // The capture copies the old callback before the assignment replaces it, so the wrapper counts
    // the call and passes it on without calling itself.
    config.exportJson = [&asked, exportJson = config.exportJson] { ++asked; return exportJson(); };
    config.describe = [&asked, describe = config.describe] { ++asked; return describe(); };
    // Built directly, because makeBridge() would start it at once.
    McpPluginBridge bridge (std::move (config), [&instance] { return instance.nowMs; });

    // Its owner may still be wiring what the callbacks reach.
    EXPECT_EQ (asked, 0);
    EXPECT_FALSE (bridge.isTimerRunning());
    // The path is known before the start, but nothing exists there yet.
    EXPECT_FALSE (bridge.getInstanceFolder().exists());

    bridge.start();
    EXPECT_GT (asked, 0);
    EXPECT_TRUE (bridge.isTimerRunning());
    EXPECT_TRUE (bridge.getInstanceFolder().getChildFile ("presence.json").existsAsFile());
}

TEST (McpPluginBridge, PresenceAnnouncesTheInstanceInOwnerOnlyFolders)
{
    FakeInstance instance;
    const auto bridge = instance.makeBridge();
    const auto folder = bridge->getInstanceFolder();
    const auto presence = readJsonFile (folder.getChildFile ("presence.json"));

    // The arrays are compared in order, so this pins the sequence of the keys as well as their
    // names.
    EXPECT_EQ (keysOf (presence), juce::StringArray ({ "format", "version", "instanceId", "product", "pluginVersion", "displayName",
                                                       "instanceName", "roleId", "instrumentId", "activeSectionName", "sectionCount",
                                                       "writable", "readOnlyReason", "revision", "contentRevision", "updatedAtMs",
                                                       "leaseUntilMs" }));
    EXPECT_EQ (presence["format"].toString(), "varnik-mcp-instance");
    EXPECT_EQ ((int) presence["version"], 1);
    EXPECT_EQ (presence["instanceId"].toString(), bridge->getInstanceId());
    EXPECT_EQ (presence["displayName"].toString(), "Cadrelle - Verse - " + bridge->getInstanceId().substring (0, 8));
    EXPECT_TRUE ((bool) presence["writable"]);
    EXPECT_EQ (presence["readOnlyReason"].toString(), "");
    EXPECT_EQ ((juce::int64) presence["revision"], 1);
    EXPECT_EQ (presence["contentRevision"].toString(), bridge->getCurrentSnapshot().contentRevision);
    EXPECT_EQ ((juce::int64) presence["updatedAtMs"], instance.nowMs);
    // The lease of 15 s spans three of the 5 s rewrite intervals, so a late rewrite does not make
    // a living instance look gone.
    EXPECT_EQ ((juce::int64) presence["leaseUntilMs"], instance.nowMs + 15000);

    // The length of a UUID written with dashes: 32 digits and 4 dashes.
    EXPECT_EQ (bridge->getInstanceId().length(), 36);
    EXPECT_EQ (bridge->getInstanceId(), bridge->getInstanceId().toLowerCase());
    EXPECT_EQ (folder.getParentDirectory(), instance.root);

    // The root is included: the bridge must keep the folder that holds all instances private too,
    // not just its own.
    for (const auto& privateFolder : { instance.root, folder, folder.getChildFile ("requests"), folder.getChildFile ("responses") })
        EXPECT_EQ (modeOf (privateFolder), 0700) << privateFolder.getFullPathName();

    EXPECT_EQ (modeOf (folder.getChildFile ("presence.json")), 0600);

    // Lines end in CR LF once, as the writer gives them: never converted a second time.
    const auto text = folder.getChildFile ("presence.json").loadFileAsString();
    EXPECT_TRUE (text.contains ("\r\n  \"format\": \"varnik-mcp-instance\",\r\n"));
    EXPECT_FALSE (text.contains ("\r\r"));
    // Counts files only, so the two subfolders do not matter and the presence file is the one
    // expected.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1) << "no staged copy is left behind";
    EXPECT_EQ (bridge->getLastError(), "");

    // The first bridge is still alive and shares the root, so the two must tell their folders
    // apart by id.
    const auto other = instance.makeBridge();
    EXPECT_NE (other->getInstanceFolder(), folder);
}

TEST (McpPluginBridge, PresenceIsRewrittenEveryFiveSecondsWithTheCurrentRevision)
{
    FakeInstance instance;
    const auto bridge = instance.makeBridge();
    const auto presenceFile = bridge->getInstanceFolder().getChildFile ("presence.json");
    const auto start = instance.nowMs;

    // Changes the project without telling the bridge, which has to find out by itself when it next
    // exports.
    instance.setProperty ("sections", parse (R"([{"name": "Chorus"}])"));
    // One millisecond short of the interval, so this tick must leave the file alone.
    instance.nowMs = start + 4999;
    bridge->timerCallback();
    EXPECT_EQ ((juce::int64) readJsonFile (presenceFile)["updatedAtMs"], start);

    instance.nowMs = start + 5000;
    bridge->timerCallback();
    auto presence = readJsonFile (presenceFile);
    EXPECT_EQ ((juce::int64) presence["updatedAtMs"], start + 5000);
    EXPECT_EQ ((juce::int64) presence["leaseUntilMs"], start + 20000);
    // The changed section raised the revision from 1 to 2.
    EXPECT_EQ ((juce::int64) presence["revision"], 2);

    // A project that cannot be read keeps the old presence and is retried on the very next tick.
    instance.failingExports = 1;
    // The next rewrite is due now, five seconds after the last one, and meets the failing export.
    instance.nowMs = start + 10000;
    bridge->timerCallback();
    EXPECT_EQ ((juce::int64) readJsonFile (presenceFile)["updatedAtMs"], start + 5000);
    EXPECT_EQ (bridge->getLastError(), "exportJson must return a JSON object");

    // Had the failed attempt restarted the interval, nothing would be written before start +
    // 15000.
    instance.nowMs = start + 10100;
    bridge->timerCallback();
    EXPECT_EQ ((juce::int64) readJsonFile (presenceFile)["updatedAtMs"], start + 10100);
    EXPECT_EQ (bridge->getLastError(), "");
}

TEST (McpPluginBridge, DescriptionIsNormalisedForThePresence)
{
    struct Case
    {
        const char* product;
        const char* section;
        const char* displayName;
        int sectionCount;
        bool writable;
        const char* reason;
        juce::String expectedName; // the id's first eight characters follow where it ends in " - "
        int expectedCount;
        const char* expectedReason;
    };

    // A reason is kept only for a read-only instance: "stale" is dropped in the first row, and the
    // second gets the general reason because it gave none. That row's count of -2 becomes 0. A
    // blank product becomes "Plugin", a blank section is left out of the name, and a display name
    // of its own is used without the id.
    const Case cases[] = {
        { "Cadrelle", " Verse ", "", 3, true, "stale", "Cadrelle - Verse - ", 3, "" },
        { "Cadrelle", "  ", " ", -2, false, "", "Cadrelle - ", 0, "INSTANCE_READ_ONLY" },
        { " ", "", "", 1, false, "INSTANCE_READ_ONLY_SYNC_FOLLOWER", "Plugin - ", 1, "INSTANCE_READ_ONLY_SYNC_FOLLOWER" },
        { "Cadrelle", "Verse", "Lead synth", 1, true, "", "Lead synth", 1, "" },
        { "Cadrelle", "\u00a0Verse\u2007", "\u202f", 3, true, "", "Cadrelle - Verse - ", 3, "" }, // blanks in every locale
    };

    FakeInstance instance;
    // Null while the bridge starts, since that already asks for a description; the callback then
    // returns a default one.
    const Case* current = nullptr;
    auto config = instance.makeConfig();
    config.describe = [&]
    {
        McpPluginBridge::Description description;

        if (current != nullptr)
        {
            // The last row holds characters outside ASCII, which must be read as UTF-8 rather than
            // byte by byte.
            description.product = juce::CharPointer_UTF8 (current->product);
            description.activeSectionName = juce::CharPointer_UTF8 (current->section);
            description.displayName = juce::CharPointer_UTF8 (current->displayName);
            description.sectionCount = current->sectionCount;
            description.writable = current->writable;
            description.readOnlyReason = current->reason;
        }

        return description;
    };
    const auto bridge = instance.makeBridge (std::move (config));
    const auto idPrefix = bridge->getInstanceId().substring (0, 8);

    for (const auto& testCase : cases)
    {
        // The callback reads this pointer on each call, so one bridge serves every row without
        // being rebuilt.
        current = &testCase;
        const auto description = bridge->getDescription();
        // An expected name of "Cadrelle - " becomes "Cadrelle - " and the first eight characters
        // of the id, which is random and so cannot stand in the table.
        const auto expectedName = testCase.expectedName.endsWith (" - ") ? testCase.expectedName + idPrefix : testCase.expectedName;

        EXPECT_EQ (description.displayName, expectedName) << testCase.product << "/" << testCase.section;
        EXPECT_EQ (description.sectionCount, testCase.expectedCount);
        EXPECT_EQ (description.readOnlyReason, testCase.expectedReason);
    }

    // The third row, read-only with a reason of its own, has to reach the presence file unchanged
    // as well.
    current = &cases[2];
    bridge->writePresenceNow();
    const auto presence = readJsonFile (bridge->getInstanceFolder().getChildFile ("presence.json"));
    EXPECT_FALSE ((bool) presence["writable"]);
    EXPECT_EQ (presence["readOnlyReason"].toString(), "INSTANCE_READ_ONLY_SYNC_FOLLOWER");
}

TEST (McpPluginBridge, MissingRequiredCallbacksKeepItFromStarting)
{
    using Config = McpPluginBridge::Config;
    // Each of the first four rows removes one required callback. The last removes the optional
    // parts together and must start without an error.
    const std::pair<std::function<void (Config&)>, const char*> cases[] = {
        { [] (Config& c) { c.exportJson = nullptr; }, "Missing MCP exportJson callback" },
        { [] (Config& c) { c.validateJson = nullptr; }, "Missing MCP validateJson callback" },
        { [] (Config& c) { c.applyJson = nullptr; }, "Missing MCP applyJson callback" },
        { [] (Config& c) { c.describe = nullptr; }, "Missing MCP describe callback" },
        { [] (Config& c) { c.resolveJson = nullptr; c.onApplied = nullptr; c.navigationKeys.clear(); }, "" },
    };

    for (const auto& [strip, message] : cases)
    {
        FakeInstance instance;
        auto config = instance.makeConfig();
        strip (config);
        const auto bridge = instance.makeBridge (std::move (config));

        EXPECT_EQ (bridge->getLastError(), message);
        // The presence file is there exactly when no error is expected, so a bridge that reports a
        // missing callback must also stay silent on disk.
        EXPECT_EQ (bridge->getInstanceFolder().getChildFile ("presence.json").existsAsFile(), juce::String (message).isEmpty()) << message;
    }
}

TEST (McpPluginBridge, ALinkInPlaceOfTheRequestsFolderStopsStartUpUntilItIsGone)
{
    FakeInstance instance;
    // Started off the message thread so that the start-up is still to come, which leaves time to
    // put the link in its way.
    const auto bridge = makeOffMessageThread (instance, instance.makeConfig());
    const auto folder = bridge->getInstanceFolder();
    const auto requests = folder.getChildFile ("requests");
    // Lies beside the scratch root, so the fake does not delete it and the test has to at its end.
    const auto elsewhere = instance.root.getSiblingFile (instance.root.getFileName() + "-elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    // A mode other than 0700, so that tightening the permissions through the link would show.
    ASSERT_EQ (::chmod (elsewhere.getFullPathName().toRawUTF8(), 0755), 0);
    ASSERT_FALSE (folder.exists()) << "nothing is attempted off the message thread";

    ASSERT_TRUE (folder.createDirectory());
    // JUCE calls this on the link's target and takes the place of the new link as the argument, so
    // "requests" becomes the link.
    ASSERT_TRUE (elsewhere.createSymbolicLink (requests, false));

    const auto start = instance.nowMs;
    // Runs the start-up that was put off. The failure also starts the wait of one second before
    // the next try.
    bridge->timerCallback();
    EXPECT_EQ (bridge->getLastError(), "MCP bridge path is not a real directory: " + requests.getFullPathName());
    EXPECT_FALSE (folder.getChildFile ("presence.json").exists());
    EXPECT_EQ (modeOf (elsewhere), 0755) << "the link's target is left as it was";

    ASSERT_TRUE (requests.deleteFile());
    // The obstacle is already gone, so only the time since the failed try holds the start-up back.
    instance.nowMs = start + 999;
    bridge->timerCallback();
    EXPECT_FALSE (folder.getChildFile ("presence.json").exists()) << "retried once a second, not every tick";

    instance.nowMs = start + 1000;
    bridge->timerCallback();
    EXPECT_TRUE (folder.getChildFile ("presence.json").existsAsFile());
    EXPECT_EQ (bridge->getLastError(), "");
    elsewhere.deleteRecursively();
}

TEST (McpPluginBridge, AtomicWriterNeverWritesThroughALinkAndKeepsToItsLimit)
{
    FakeInstance instance;
    const auto folder = instance.root.getChildFile ("out");
    const auto target = folder.getChildFile ("r1.json");
    const auto victim = instance.root.getChildFile ("victim.json");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (victim.replaceWithText ("keep"));
    // The link stands where the output should go, so a writer that followed it would overwrite the
    // victim's text.
    ASSERT_TRUE (victim.createSymbolicLink (target, false));

    auto result = McpPluginBridge::writeJsonAtomically (target, parse (R"({"a": 1})"), McpPluginBridge::responseByteLimit);
    EXPECT_EQ (result.getErrorMessage(), "MCP output path cannot be a symbolic link: " + target.getFullPathName());
    EXPECT_EQ (victim.loadFileAsString(), "keep");

    // Removes the link alone; the victim is needed again further down.
    ASSERT_TRUE (target.deleteFile());
    // Now the folder is the link and the file name in it is free, so checking the final path alone
    // would not be enough.
    ASSERT_TRUE (victim.getParentDirectory().createSymbolicLink (folder.getChildFile ("linked"), false));
    result = McpPluginBridge::writeJsonAtomically (folder.getChildFile ("linked/r2.json"), parse ("{}"), McpPluginBridge::responseByteLimit);
    EXPECT_EQ (result.getErrorMessage(), "MCP output folder is not a real directory: " + folder.getChildFile ("linked").getFullPathName());

    // Two MiB of text, over the 1 MiB limit passed first but within the response limit used
    // afterwards, so only the limit decides between the two results.
    const auto big = parse (R"({"text": ")" + juce::String::repeatedString ("x", 2 * 1048576) + "\"}");
    result = McpPluginBridge::writeJsonAtomically (target, big, 1048576);
    EXPECT_EQ (result.getErrorMessage(), "MCP JSON output exceeds the 1 MB limit");
    EXPECT_FALSE (target.exists());

    ASSERT_TRUE (McpPluginBridge::writeJsonAtomically (target, big, McpPluginBridge::responseByteLimit).wasOk());
    EXPECT_EQ (target.loadFileAsString(), McpPluginBridge::toJsonText (big));
    EXPECT_EQ (modeOf (target), 0600);
    // The folder was made with a plain createDirectory(), which leaves its mode to the process's
    // umask, yet it must be private after the write.
    EXPECT_EQ (modeOf (folder), 0700);
    // The entry "linked" leads to a directory and is not counted as a file.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1) << "no staged copy is left behind";

    // The presence file goes through the same writer.
    const auto bridge = instance.makeBridge();
    const auto presence = bridge->getInstanceFolder().getChildFile ("presence.json");
    // The start has already written a real file here, which must make room for the link.
    ASSERT_TRUE (presence.deleteFile());
    ASSERT_TRUE (victim.createSymbolicLink (presence, false));
    bridge->writePresenceNow();
    EXPECT_EQ (bridge->getLastError(), "MCP output path cannot be a symbolic link: " + presence.getFullPathName());
    EXPECT_EQ (victim.loadFileAsString(), "keep");
}

TEST (McpPluginBridge, DestructionRemovesOnlyItsOwnFolder)
{
    FakeInstance instance;
    auto bridge = instance.makeBridge();
    const auto own = bridge->getInstanceFolder();
    // Named like a real instance, so the form of the name cannot be what marks a folder for
    // removal.
    const auto foreign = instance.root.getChildFile (juce::Uuid().toDashedString().toLowerCase());
    // Begins with the bridge's own id, which would catch a removal that matches names by their
    // beginning.
    const auto lookalike = instance.root.getChildFile (bridge->getInstanceId() + "-old");
    // Outside the root and reachable from the bridge's folder only through the link made below.
    const auto outside = instance.root.getSiblingFile (instance.root.getFileName() + "-kept");

    for (const auto& folder : { foreign, lookalike, outside })
        ASSERT_TRUE (folder.getChildFile ("presence.json").create());

    // A link inside the own folder goes with it; what it points at stays.
    ASSERT_TRUE (outside.createSymbolicLink (own.getChildFile ("requests/linked"), false));

    // Runs the destructor, which removes the folder along with whatever it holds.
    bridge.reset();

    EXPECT_FALSE (own.exists());
    EXPECT_TRUE (foreign.getChildFile ("presence.json").existsAsFile());
    EXPECT_TRUE (lookalike.getChildFile ("presence.json").existsAsFile());
    EXPECT_TRUE (outside.getChildFile ("presence.json").existsAsFile());
    // Beside the scratch root, so the fake's own clean-up does not reach it.
    outside.deleteRecursively();
}
