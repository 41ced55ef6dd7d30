#pragma once

#include "io/ScratchFolder.h"
#include "kit/theme/ThemeMenu.h"
#include "kit/theme/ThemePickersOpen.h"
#include "ThemeTestSupport.h"

#include <gtest/gtest.h>

/** The product's theme menu on a scratch application-data folder, starting from the first
    family in dark mode, and the maker's other products' settings there.
*/
struct ThemeControlsFixture : ::testing::Test
{
    static constexpr const char* ownFolder = "VARNIK/Cadrelle";

    varnik::SettingsStore storeOf (const juce::String& folder) const { return varnik::SettingsStore (folder, scratch.base); }

    /** The stored "theme" text of a product, or "(none)". */
    juce::String storedTheme (const juce::String& folder) const
    {
        const auto theme = storeOf (folder).getProperty ("ui", "theme");
        return theme.isVoid() ? "(none)" : theme.toString() + "/" + storeOf (folder).getProperty ("ui", "themeMode").toString();
    }

    void installProduct (const juce::String& folder) const { scratch.base.getChildFile (folder).createDirectory(); }

    /** Replaces a product's file with a marker a write would overwrite, to count writes. */
    void markUntouched (const juce::String& folder) const
    {
        scratch.writeSettings (folder, R"({"ui": {"theme": "untouched", "themeMode": "dark"}})");
    }

    bool untouched (const juce::String& folder) const { return storedTheme (folder) == "untouched/dark"; }

    const ScratchFolder scratch;
    const ScopedTheme restore;
    varnik::ThemeMenu menu { ownFolder, scratch.base };
};
