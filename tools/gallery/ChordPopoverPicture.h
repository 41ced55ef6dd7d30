#pragma once

#include "kit/theme/ThemeState.h"

#include <juce_graphics/juce_graphics.h>

namespace CadrelleGallery
{
    /** The chord edit popover at the editor's 580 x 335, drawn through the editor's look on its
        base backdrop: Easy with ideas for a chord between two neighbours, Expert on a chord
        outside the key, the empty state, and Easy while an idea is held and plays in context;
        at a scale of 1 or 2. Needs no display. Message thread.
    */
    juce::Image renderChordPopover (varnik::theme::Selection theme, int scale);
}
