#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace varnik
{
    /** What the usage heartbeat sends and where: filled once by the plug-in and moved into a
        TelemetryClient, which only reads it afterwards. An empty endpoint means no heartbeat is
        ever sent.
    */
    struct TelemetryConfig
    {
        juce::String productId;
        juce::String productName;
        juce::String version;
        juce::String endpoint;
        juce::String settingsFolder;
        juce::String pluginFormat;

        /** Host name reported when no provider is set. */
        juce::String daw;

        /** Asked for the host's name whenever a heartbeat is built; may be empty. */
        std::function<juce::String()> dawProvider;

        juce::String consentVersion;
        juce::String welcomeVersion;
        bool internalBuild = false;
        int startupDelayMs = 15000;
        int timeoutMs = 10000;

        /** The current time, which decides the local day a heartbeat counts for; empty: the
            system clock. Called on the message thread and the heartbeat thread.
        */
        std::function<juce::Time()> clock;
    };
}
