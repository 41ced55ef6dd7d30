/*
 * Turns the two build-time address macros into strings, decoding their bytes as UTF-8.
 */
#include "ServiceEndpoints.h"

namespace varnik
{
    juce::String getUpdateFeedEndpoint()
    {
        return juce::String::fromUTF8 (CADRELLE_UPDATE_FEED_URL);
    }

    juce::String getHeartbeatEndpoint()
    {
        return juce::String::fromUTF8 (CADRELLE_HEARTBEAT_URL);
    }
}
