#include "ProcessorTestSupport.h"
#include "kit/ScopedAppDataFolder.h"
#include "state/PortableProjectFixtures.h"

#include <gtest/gtest.h>

using namespace PortableProjectFixtures;
using ProcessorTestSupport::MessageThreadTest;
using varnik::McpPluginBridge;

namespace
{
    juce::var withShimmerModes (juce::var project, std::initializer_list<const char*> modes)
    {
        int section = 0;

        for (const auto* mode : modes)
        {
            auto* arrangement = sectionAt (project, section++)["arrangement"].getDynamicObject();
            arrangement->setProperty ("shimmer_mode", mode);

            // An Off shimmer carries no octave.
            if (juce::String (mode) == "Off")
                arrangement->removeProperty ("shimmer_octave");
        }

        return project;
    }

    /** Four sections, one per shimmer mode, each in a key of its own and none following the song. */
    juce::var ownScalesProject()
    {
        return withShimmerModes (
            juce::JSON::parse (R"({"activeSectionIndex": 3, "sectionPlaybackMode": "loopSection", "sections": [)"
                               + sectionText ("Intro", "Cmaj7 Am7:0.5 Dm7:0.5", "C Major") + ", "
                               + sectionText ("Verse", "Em:2 C G/B D", "E Minor") + ", "
                               + sectionText ("Bridge", "F#m7b5 B7{V/V} Em R:T512", "G Major") + ", "
                               + sectionText ("Outro", "Dm9   G13   Cmaj9", "D Dorian") + "]}"),
            { "Off", "Top", "Color", "Halo" });
    }

    class McpBridgeWithProcessor : public MessageThreadTest {};
}

TEST_F (McpBridgeWithProcessor, ApplyingAResolvedProjectLeavesExactlyTheResolvedForm)
{
    const ScopedAppDataFolder appData;
    CadrelleProcessor processor;

    auto state = processor.copyPersistentState();
    state.selectedSectionViewIndex = -1;
    processor.resetToPersistentState (state, true);

    McpPluginBridge bridge (processor.makeMcpBridgeConfig());
    ASSERT_EQ (bridge.getLastError(), "");

    auto spaced = validProject();
    setProperty (sectionAt (spaced, 1), "progression", "F  G   Am C");
    setProperty (spaced, "scale", absent);

    const std::pair<const char*, juce::var> projects[] = {
        { "two sections, one with its own scale", validProject() },
        { "every shimmer mode, own scales", ownScalesProject() },
        { "untidy progression, no song scale", spaced },
        { "back to the first", withShimmerModes (validProject(), { "Halo", "Color" }) },
    };

    for (const auto& [what, project] : projects)
    {
        ASSERT_TRUE (bridge.refreshCurrentSnapshot().wasOk());
        McpPluginBridge::Snapshot candidate, applied;
        juce::String code, message;

        const auto resolved = bridge.makeResolvedSnapshot (project, {}, candidate, code);
        ASSERT_TRUE (resolved.wasOk()) << what << ": " << resolved.getErrorMessage();
        const auto result = bridge.applySnapshot (candidate, bridge.getCurrentSnapshot(), applied, code, message);

        EXPECT_TRUE (result.wasOk()) << what << ": " << code << " " << message;
        EXPECT_EQ (applied.canonicalJson, candidate.canonicalJson) << what;
    }

    EXPECT_EQ (processor.portableProjectApplyCount.load(), 4u);
}
