// A second process for the sync tests: leads through the leader file with a fixed payload
// until it loses leadership (exit 3), its time runs out (exit 0) or its claim is refused (exit 1).
// usage: cadrelle-leader-peer LEADER_FILE RUN_ID PROGRESSION HEARTBEAT_MS SECONDS

#include "sync/InstanceSyncCoordinator.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 6)
    {
        std::cerr << "usage: cadrelle-leader-peer LEADER_FILE RUN_ID PROGRESSION HEARTBEAT_MS SECONDS\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    InstanceSync::InstanceSyncCoordinator::Timing timing;
    timing.leaderHeartbeatMs = juce::String (argv[4]).getIntValue();
    InstanceSync::InstanceSyncCoordinator coordinator (juce::File (juce::String (argv[1])), "com.varnik.test.leader-sync", timing, argv[2]);

    auto* payload = new juce::DynamicObject();
    payload->setProperty ("progression", juce::String (argv[3]));
    const InstanceSync::SharedSnapshot snapshot { 0, juce::var (payload), {} };
    auto lost = false;

    coordinator.provideSnapshot = [&] { return snapshot; };
    coordinator.reportMode = [&] (InstanceSync::Mode mode) { lost = mode == InstanceSync::Mode::off; };

    if (! coordinator.setMode (InstanceSync::Mode::leader))
        return 1;

    std::cout << "leading" << std::endl;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) (juce::String (argv[5]).getIntValue() * 1000);

    while (! lost && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    return lost ? 3 : 0;
}
