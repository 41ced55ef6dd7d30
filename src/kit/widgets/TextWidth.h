#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varnik
{
    /** The width of text laid out on one line in font, as glyph bounds give it. Message thread. */
    float textWidth (const juce::Font& font, const juce::String& text);
}
