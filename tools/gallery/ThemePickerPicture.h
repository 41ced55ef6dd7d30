#pragma once

#include "kit/theme/ThemeState.h"

#include <juce_graphics/juce_graphics.h>

namespace CadrelleGallery
{
    /** The editor's canvas, 600 x 860, in the given theme with the theme picker open over it.
        Settings go to a scratch application-data folder. Needs no display. Message thread.
    */
    juce::Image renderThemePicker (varnik::theme::Selection selection);
}
