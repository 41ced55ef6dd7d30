#pragma once

#include <juce_core/juce_core.h>

namespace varnik
{
    /** Whether a character is drawn onto the one before it: a combining mark (accents and dots
        of the Latin, Greek and Cyrillic letters, the points of Hebrew and Arabic, the kana voicing
        marks, the marks for symbols) or a variation selector. A letter and the marks after it
        read as one character, so a text is never cut just before one. Pure; any thread.
    */
    bool isCombiningMark (juce::juce_wchar character);
}
