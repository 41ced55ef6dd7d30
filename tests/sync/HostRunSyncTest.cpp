#include "LeaderFileTestSupport.h"

#include "io/ScopedAppDataFolder.h"
#include "io/UntrustedJson.h"
#include "sync/InstanceSync.h"

#include <gtest/gtest.h>

namespace
{
    using namespace LeaderFileTestSupport;

    /** The sync mode the other process's presence file reports, or empty without one. */
    juce::String presenceModeOfTheOtherProcess()
    {
        for (const auto& entry : juce::RangedDirectoryIterator (InstanceSync::CadrelleInstanceSync::defaultSharedFolder(), false, "*.json"))
            return varnik::parseUntrustedJson (entry.getFile().loadFileAsString())["syncMode"].toString();

        return {};
    }

    // A whole plug-in, loaded by cadrelle-host as a host does, leads; this process follows
    // through the leader file, then takes the lead over.
    TEST (HostRunSync, APluginInAnotherProcessLeadsThisOneFollowsAndTakesOver)
    {
        ScopedAppDataFolder appData;
        juce::ChildProcess host;
        ASSERT_TRUE (host.start (juce::StringArray { CADRELLE_HOST, "run", "--plugin", CADRELLE_PLUGIN, "--state", CADRELLE_DEMO_STATE,
                                                     "--param", "syncMode=0.5", "--seconds", "12" },
                                 0));

        const auto leaderFile = InstanceSync::CadrelleInstanceSync::defaultLeaderFile();
        Peer follower (leaderFile, "test:1");
        ASSERT_TRUE (pumpUntil ([&] { return follower.coordinator.readLeaderFileHeader().valid; }, 15000)) << "the plug-in never led";

        Peer claimer (leaderFile, "test:2");
        EXPECT_FALSE (claimer.coordinator.setMode (InstanceSync::Mode::leader));

        follower.coordinator.setMode (InstanceSync::Mode::follower);
        ASSERT_TRUE (pumpUntil ([&] { return ! follower.applied.empty(); }));
        const auto& payload = follower.applied.front().payload;
        EXPECT_EQ (payload["sections"][0]["name"].toString(), "A - Intro");
        EXPECT_TRUE (payload["sections"][0]["layers"].getDynamicObject()->hasProperty ("body")) << "the notes came with the text";
        // Its presence file says so from its next heartbeat on.
        EXPECT_TRUE (pumpUntil ([] { return presenceModeOfTheOtherProcess() == "Leader"; }, 4000));

        ASSERT_TRUE (follower.coordinator.takeOverLeadership());
        EXPECT_TRUE (pumpUntil ([] { return presenceModeOfTheOtherProcess() == "Off"; }, 6000)) << "the plug-in saw the take-over";
        EXPECT_EQ (follower.coordinator.readLeaderFile().leaderId, "test:1");

        EXPECT_TRUE (host.waitForProcessToFinish (30000));
        EXPECT_EQ (host.getExitCode(), 0u);
    }
}
