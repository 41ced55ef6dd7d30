#pragma once

#include "TestWaits.h"
#include "sync/InstanceSyncCoordinator.h"

#include <juce_events/juce_events.h>

#include <vector>

/** Coordinators with plain callbacks around one leader file, for the sync tests. Message thread. */
namespace LeaderFileTestSupport
{
    using InstanceSync::InstanceSyncCoordinator;
    using InstanceSync::Mode;
    using InstanceSync::SharedSnapshot;

    inline juce::var jsonOf (const juce::String& text)
    {
        return juce::JSON::parse (text);
    }

    /** A coordinator that offers a fixed payload and records what it applies and reports. */
    struct Peer
    {
        Peer (const juce::File& leaderFile, const juce::String& id, InstanceSyncCoordinator::Timing timing = {})
            : coordinator (leaderFile, "com.varnik.test.leader-sync", timing, id)
        {
            coordinator.provideSnapshot = [this] { ++provided; return offered; };
            coordinator.applyLeaderSnapshot = [this] (const SharedSnapshot& s) { applied.push_back (s); };
            coordinator.reportMode = [this] (Mode m) { reported.push_back (m); };
        }

        // The coordinator reports Off as it goes, after the records below it are gone.
        ~Peer() { coordinator.reportMode = nullptr; }

        InstanceSyncCoordinator coordinator;
        SharedSnapshot offered { 0, jsonOf ("{\"progression\":\"C G\"}"), {} };
        int provided = 0;
        std::vector<SharedSnapshot> applied;
        std::vector<Mode> reported;
    };

    /** Runs the message loop until the condition holds or the time is up; returns the condition. */
    template <typename Condition>
    bool pumpUntil (Condition&& condition, int timeoutMs = TestWaits::patientMs)
    {
        return TestWaits::runMessagesUntil (std::forward<Condition> (condition), timeoutMs);
    }

    inline void pumpFor (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    using TestWaits::runPostedMessages;
}
