#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

/** True when every channel of a painted colour, alpha too, lies within tolerance of another. */
inline bool argbNear (juce::Colour a, juce::Colour b, int tolerance)
{
    const auto close = [tolerance] (int x, int y) { return std::abs (x - y) <= tolerance; };
    return close (a.getRed(), b.getRed()) && close (a.getGreen(), b.getGreen()) && close (a.getBlue(), b.getBlue())
        && close (a.getAlpha(), b.getAlpha());
}
