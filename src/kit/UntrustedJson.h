#pragma once

#include <juce_core/juce_core.h>

namespace varnik
{
    /** Parses JSON text from outside the plug-in, such as a file another process wrote or a
        saved host state. JUCE's parser recurses once per nesting level, so text of many
        thousand opening brackets would overflow the stack; text nested deeper than maxUntrustedJsonDepth is refused before it
        is parsed. Refused or unparsable text gives a void var.

        Any thread.
    */
    juce::var parseUntrustedJson (const juce::String& text);

    inline constexpr int maxUntrustedJsonDepth = 64;
}
