#include "LeaderFileTestSupport.h"

#include "StoppableChildProcess.h"
#include "io/ScopedAppDataFolder.h"
#include "io/UntrustedJson.h"
#include "sync/InstanceSync.h"

#include <gtest/gtest.h>

#include <algorithm>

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

    /** A payload that carries the first section's notes, not its text alone. */
    bool carriesNotes (const SharedSnapshot& snapshot)
    {
        const auto* layers = snapshot.payload["sections"][0]["layers"].getDynamicObject();
        return layers != nullptr && layers->hasProperty ("body");
    }

    // A whole plug-in, loaded by cadrelle-host as a host does, leads; this process follows
    // through the leader file, then takes the lead over.
    TEST (HostRunSync, APluginInAnotherProcessLeadsThisOneFollowsAndTakesOver)
    {
        ScopedAppDataFolder appData;
        // It runs until this test has seen what it asserts, however long a loaded machine takes.
        StoppableChildProcess host ({ CADRELLE_HOST, "run", "--plugin", CADRELLE_PLUGIN, "--state", CADRELLE_DEMO_STATE, "--param", "syncMode=0.5" });
        ASSERT_TRUE (host.hasStarted());

        const auto leaderFile = InstanceSync::CadrelleInstanceSync::defaultLeaderFile();
        Peer follower (leaderFile, "test:1");
        ASSERT_TRUE (pumpUntil ([&] { return follower.coordinator.readLeaderFileHeader().valid; }, TestWaits::patientChildProcessMs))
            << "the plug-in never led";

        Peer claimer (leaderFile, "test:2");
        EXPECT_FALSE (claimer.coordinator.setMode (InstanceSync::Mode::leader));

        // A leader that leads before its song is compiled may write the text first; the notes follow.
        follower.coordinator.setMode (InstanceSync::Mode::follower);
        ASSERT_TRUE (pumpUntil ([&] { return std::any_of (follower.applied.begin(), follower.applied.end(), carriesNotes); }))
            << "the notes came with the text";
        const auto& payload = std::find_if (follower.applied.begin(), follower.applied.end(), carriesNotes)->payload;
        EXPECT_EQ (payload["sections"][0]["name"].toString(), "A - Intro");

        // Its presence file says so from its next heartbeat on.
        EXPECT_TRUE (pumpUntil ([] { return presenceModeOfTheOtherProcess() == "Leader"; }));

        ASSERT_TRUE (follower.coordinator.takeOverLeadership());
        EXPECT_TRUE (pumpUntil ([] { return presenceModeOfTheOtherProcess() == "Off"; })) << "the plug-in saw the take-over";
        EXPECT_EQ (follower.coordinator.readLeaderFile().leaderId, "test:1");

        host.requestStop();
        const auto exitCode = host.waitForExit();
        ASSERT_TRUE (exitCode.has_value()) << "the host stopped";
        EXPECT_EQ (*exitCode, 0) << "and closed the plug-in the normal way";
    }
}
