#pragma once

#include <juce_core/juce_core.h>

namespace varnik
{
    /** What a line shows of a text from outside that may be of any length, so that nothing laid
        out or measured from it costs more than what can show: all of text when it has at most
        mostCharacters characters, else its first mostCharacters and "...". The cut never parts a
        letter from its marks, unless the start is one letter with more marks than fit. Only the
        characters kept are read. Pure; any thread.
    */
    juce::String lineStart (const juce::String& text, int mostCharacters);
}
