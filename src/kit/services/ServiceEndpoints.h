#pragma once

#include <juce_core/juce_core.h>

namespace varnik
{
    /** Addresses of the maker's web services, fixed at build time by the CMake cache variables
        CADRELLE_UPDATE_FEED_URL, CADRELLE_HEARTBEAT_URL and CADRELLE_SUPPORT_URL. All are empty unless a build sets
        them, and an empty endpoint keeps its service off the network altogether.

        Any thread.
    */
    juce::String getUpdateFeedEndpoint();
    juce::String getHeartbeatEndpoint();
    juce::String getSupportEndpoint();

    /** The maker's pages behind the help dialog's icons and links, fixed at build time like the
        endpoints (CADRELLE_WEBSITE_URL and its neighbours). Each is empty unless a build sets
        it; an empty page makes its link do nothing. Any thread.
    */
    struct MakerPages
    {
        juce::String website;
        juce::String communityInvite;
        juce::String contact;
        juce::String mcpSetup;
        juce::String terms;
        juce::String notices;
        juce::String userGuide;
    };

    MakerPages getMakerPages();
}
