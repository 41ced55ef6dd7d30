#pragma once

#include <juce_graphics/juce_graphics.h>

namespace CadrelleGallery
{
    /** The help dialog as the editor shows it, 600 x 860 over a plain canvas, with a sample
        configuration; an update notice for updateVersion when it is not empty. Draws with the
        current theme. Needs no display. Message thread.
    */
    juce::Image renderHelpDialog (const juce::String& updateVersion);
}
