#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varnik
{
    /** The current theme's badge: three dots (base, mauve and the family's teal) at the left of
        area, centred on its height; they need 25 px of width. Message thread.
    */
    void paintThemeDots (juce::Graphics& g, juce::Rectangle<float> area);
}
