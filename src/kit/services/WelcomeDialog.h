#pragma once

#include "TelemetryClient.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace varnik
{
    /** The first-run welcome with the usage-statistics consent. Message thread. */
    class WelcomeDialog : public juce::Component
    {
    public:
        struct Config
        {
            juce::String productDescription;
            juce::String termsUrl;
        };

        WelcomeDialog (TelemetryClient& telemetryToAsk, Config configToUse)
            : telemetry (telemetryToAsk), config (std::move (configToUse)) {}

        /** Called with whether the user accepted usage statistics. */
        std::function<void (bool)> onComplete;

        /** Shows the dialog when the stored welcome version is not the current one; returns
            whether it did. Nothing is stored yet, so the dialog never shows.
        */
        bool showIfNeeded() { return false; }

        const Config& getConfig() const noexcept { return config; }

    private:
        TelemetryClient& telemetry;
        Config config;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WelcomeDialog)
    };
}
