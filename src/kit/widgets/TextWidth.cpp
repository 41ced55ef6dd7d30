/*
 * Lays the text out at the origin and measures the box around all its glyphs, whitespace included.
 */
#include "TextWidth.h"

namespace varnik
{
    float textWidth (const juce::Font& font, const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        return glyphs.getBoundingBox (0, -1, true).getWidth();
    }
}
