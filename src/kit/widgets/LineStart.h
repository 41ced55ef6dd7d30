#pragma once

#include <juce_core/juce_core.h>

namespace varnik
{
    /** What a line shows of a text from outside that may be of any length, so that nothing laid
        out or measured from it costs more than what can show: all of text when it has at most
        mostCharacters characters, else at most its first mostCharacters and "...". The cut never
        parts a character as a reader sees it (a letter and its marks, an emoji sequence, a
        flag), unless the start is one such character longer than all that is kept. Only the
        characters kept, and the one after them, are read. Pure; any thread.
    */
    juce::String lineStart (const juce::String& text, int mostCharacters);
}
