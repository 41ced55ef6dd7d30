#pragma once

#include <juce_core/juce_core.h>

namespace varnik
{
    /** Addresses of the maker's web services, fixed at build time by the CMake cache variables
        CADRELLE_UPDATE_FEED_URL and CADRELLE_HEARTBEAT_URL. Both are empty unless a build sets
        them, and an empty endpoint keeps its service off the network altogether.

        Any thread.
    */
    juce::String getUpdateFeedEndpoint();
    juce::String getHeartbeatEndpoint();
}
