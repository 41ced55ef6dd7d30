#pragma once

#include "kit/theme/ThemeState.h"

#include <juce_graphics/juce_graphics.h>

namespace CadrelleGallery
{
    /** The product's help as the editor shows it, 600 x 860 over a plain canvas, with a sample
        instance id, in the given theme; an update notice for updateVersion when it is not empty.
        Needs no display. Message thread.
    */
    juce::Image renderHelpDialog (varnik::theme::Selection theme, const juce::String& updateVersion);
}
