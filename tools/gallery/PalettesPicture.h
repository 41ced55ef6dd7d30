#pragma once

#include <juce_graphics/juce_graphics.h>

namespace CadrelleGallery
{
    /** Every appearance of the theme catalogue on one row: its id on its own base colour, then
        its 26 colours in slot order. Needs no display. Message thread.
    */
    juce::Image renderPalettes();
}
