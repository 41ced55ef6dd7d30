#pragma once

#include <juce_core/juce_core.h>

namespace varnik
{
    /** Parses JSON text that another process wrote, such as a shared file. JUCE's parser
        recurses once per nesting level, so a file of many thousand opening brackets would
        overflow the stack; text nested deeper than maxUntrustedJsonDepth is refused before it
        is parsed. Refused or unparsable text gives a void var.

        Any thread.
    */
    juce::var parseUntrustedJson (const juce::String& text);

    inline constexpr int maxUntrustedJsonDepth = 64;
}
