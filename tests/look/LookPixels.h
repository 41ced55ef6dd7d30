#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>

/** An opaque canvas for drawing look-and-feel pieces and reading a few pixels back. */
struct LookCanvas
{
    LookCanvas (int width, int height, juce::Colour background)
        : image (juce::Image::RGB, width, height, true), backdrop (background)
    {
        juce::Graphics g (image);
        g.fillAll (background);
    }

    juce::Colour at (int x, int y) const { return image.getPixelAt (x, y); }

    /** What a colour painted with full coverage over the canvas shows. */
    juce::Colour seen (juce::Colour colour) const { return backdrop.overlaidWith (colour); }

    juce::Image image;
    juce::Colour backdrop;
};

inline ::testing::AssertionResult coloursNear (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    const auto close = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };

    if (close (actual.getRed(), expected.getRed()) && close (actual.getGreen(), expected.getGreen())
        && close (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not near " << expected.toDisplayString (true);
}
