#pragma once

#include <juce_core/juce_core.h>

/** The product's identity as the kit services and the MCP bridge report it. */
namespace ProductInfo
{
    inline const juce::String productId { "cadrelle" };
    inline const juce::String productName { "Cadrelle" };
    inline const juce::String version { "1.3.7" };
    inline const juce::String settingsFolder { "VARNIK/Cadrelle" };

    /** The consent text and welcome dialog the user last saw; a new version asks again. */
    inline const juce::String consentVersion { "2026-07-10" };
    inline const juce::String welcomeVersion { "2026-08-26" };
}
