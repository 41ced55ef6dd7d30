#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace CadrelleGallery
{
    /** Pictures of one size laid out in a grid on the theme's base colour, each under its
        caption, at a scale of 1 or 2. drawCell paints picture `index` with the origin at its
        top left and the clip on its bounds.
    */
    juce::Image drawCaptionedGrid (const juce::StringArray& captions, juce::Point<int> cellSize, int columns, int scale,
                                   const std::function<void (juce::Graphics&, int index)>& drawCell);
}
