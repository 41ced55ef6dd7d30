#pragma once

#include "kit/settings/SettingsStore.h"
#include "processor/ProductInfo.h"

/** Stores the product's welcome as seen in the current application-data folder, so an editor
    opened there shows no welcome over the canvas. Tests of the welcome itself leave it out.
*/
inline void storeWelcomeAsSeen()
{
    varnik::SettingsStore (ProductInfo::settingsFolder).updateSection ("telemetry", [] (juce::DynamicObject& telemetry)
    {
        telemetry.setProperty ("welcome_version", ProductInfo::welcomeVersion);
    });
}
