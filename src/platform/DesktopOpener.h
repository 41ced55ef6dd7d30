#pragma once

#include <juce_core/juce_core.h>

namespace varnik::platform
{
    /** Hands target (a folder's path or a web link) to the desktop's opener, xdg-open, and
        returns at once. The target is the opener's one argument, passed through fork and exec
        and never through a shell, so no character in it can run anything; an empty target
        opens nothing. Message thread.
    */
    void openWithDesktopOpener (const juce::String& target);
}
