/*
 * Turns the address macros the build defines into juce::String values, decoding each as UTF-8, and
 * keeps no state of its own.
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

    juce::String getSupportEndpoint()
    {
        return juce::String::fromUTF8 (CADRELLE_SUPPORT_URL);
    }

    MakerPages getMakerPages()
    {
        // The values fill MakerPages by position, so this order must match its fields; two swapped
        // strings would still compile.
        return { juce::String::fromUTF8 (CADRELLE_WEBSITE_URL),
                 juce::String::fromUTF8 (CADRELLE_COMMUNITY_URL),
                 juce::String::fromUTF8 (CADRELLE_CONTACT_URL),
                 juce::String::fromUTF8 (CADRELLE_MCP_SETUP_URL),
                 juce::String::fromUTF8 (CADRELLE_TERMS_URL),
                 juce::String::fromUTF8 (CADRELLE_NOTICES_URL),
                 juce::String::fromUTF8 (CADRELLE_GUIDE_URL) };
    }
}
