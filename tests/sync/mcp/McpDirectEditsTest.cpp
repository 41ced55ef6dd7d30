/*
 * Checks the size limit of the undo history by sending large projects through the file protocol
 * and undoing them until the bridge refuses.
 */
#include "McpBridgeTestSupport.h"

using namespace McpBridgeTestSupport;
using varnik::McpPluginBridge;

TEST (McpDirectEdits, UndoHistoryKeepsAtMost16MBOfEarlierProjectsButAlwaysTheNewestStep)
{
    FakeInstance instance;
    const auto bridge = instance.makeBridge();
    McpFileClient client (bridge->getInstanceFolder(), [&instance] { return instance.nowMs; });

    // About 3.5 MB of canonical text each, so the fifth earlier project passes 16 MB.
    const auto bigProject = [] (int value)
    {
        auto project = parse (R"({"activeSectionIndex": 0})");
        project.getDynamicObject()->setProperty ("text", juce::String::repeatedString (juce::String (value), 3500000));
        return project;
    };

    instance.project = bigProject (0);
    auto last = client.send ("get_json");

    for (int i = 1; i <= 5; ++i)
    {
        // Each answer carries the revision that the next request must expect, so the requests form
        // a chain.
        last = client.send ("set_json", { { "project", bigProject (i) }, { "expectedRevision", last["revision"] }, { "changeId", "set" + juce::String (i) } });
        ASSERT_EQ (outcomeOf (last), "ok");
    }

    // After five sets the earlier projects are 0 to 4, about 17.5 MB. Dropping project 0 leaves
    // about 14 MB, so four undos succeed and end at project 1.
    for (int i = 1; i <= 4; ++i)
    {
        last = client.send ("undo", { { "expectedRevision", last["revision"] }, { "changeId", "undo" + juce::String (i) } });
        ASSERT_EQ (outcomeOf (last), "ok") << i;
    }

    EXPECT_TRUE (instance.project["text"].toString().startsWith ("1"));
    EXPECT_EQ (outcomeOf (client.send ("undo", { { "expectedRevision", last["revision"] }, { "changeId", "undo5" } })),
               "NO_UNDO: No MCP change is available to undo");
}
