#pragma once

#include "kit/theme/ThemeState.h"

#include <juce_graphics/juce_graphics.h>

namespace CadrelleGallery
{
    /** The piano roll's faces at the editor's 580 px width, at a scale of 1 or 2: a compiled
        progression with a selected, a hovered and two marked chords, a rest, ties and the
        playhead, also in the Body output mode and as a sync follower sees it; then the empty
        roll with its add box, with its first-use texts, and a follower's empty roll. Needs no
        display. Message thread.
    */
    juce::Image renderPianoRoll (varnik::theme::Selection theme, int scale);
}
