/*
 * Answers from the override if one is set, otherwise from JUCE.
 */
#include "DesktopDarkMode.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnik::platform
{
    namespace
    {
        std::optional<bool>& darkModeOverride()
        {
            static std::optional<bool> value;
            return value;
        }
    }

    bool isDesktopDarkModeActive()
    {
        // Tests whether an override exists, not its value, so a forced false still returns false.
        if (const auto forced = darkModeOverride())
            return *forced;

        return juce::Desktop::getInstance().isDarkModeActive();
    }

    void setDesktopDarkModeOverride (std::optional<bool> dark)
    {
        darkModeOverride() = dark;
    }
}
