#pragma once

#include "kit/theme/ThemeState.h"

#include <juce_graphics/juce_graphics.h>

namespace CadrelleGallery
{
    /** The chord edit popover's quiet chips in each state (idle, hovered, selected, pressed,
        disabled) with its captions, and the length control's shorter and longer buttons, on the
        popover's mantle, at a scale of 1 or 2. Needs no display. Message thread.
    */
    juce::Image renderChips (varnik::theme::Selection theme, int scale);
}
