#pragma once

#include "kit/theme/ThemeState.h"

#include <juce_graphics/juce_graphics.h>

namespace CadrelleGallery
{
    /** Progression strips at 560 x 46, each under a caption, on the canvas colour of the given
        theme, at a scale of 1 or 2: an empty strip with its hint; chips selected, hovered, at
        rest, for a rest, for an unstructured token, narrow and wide; the same chips as a sync
        follower sees them, dimmed to alpha 0.55. Needs no display. Message thread.
    */
    juce::Image renderProgressionStrip (varnik::theme::Selection theme, int scale);
}
