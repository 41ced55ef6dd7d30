#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnik::theme
{
    /** Paints the current theme into a look-and-feel: a LookAndFeel_V4 first gets a colour
        scheme built from the palette, then every look-and-feel gets the standard widgets'
        colour ids. Repaints nothing. Message thread.
    */
    void applyStandardColours (juce::LookAndFeel& lookAndFeel);
}
