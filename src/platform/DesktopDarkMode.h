#pragma once

#include <optional>

namespace varnik::platform
{
    /** Whether the desktop shows its dark appearance. On Linux JUCE takes this from the
        desktop's theme name and is false without a desktop; an override set here replaces its
        answer, so tests and tools can act as a dark or a light desktop. Message thread.
    */
    bool isDesktopDarkModeActive();

    /** Replaces the desktop's answer until reset with std::nullopt. Message thread. */
    void setDesktopDarkModeOverride (std::optional<bool> dark);
}
