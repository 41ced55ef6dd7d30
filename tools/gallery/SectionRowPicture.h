#pragma once

#include "kit/theme/ThemeState.h"

#include <juce_graphics/juce_graphics.h>

namespace CadrelleGallery
{
    /** Section rows at the editor's 330 x 24, each under a caption, on the canvas colour of the
        given theme: one section; six with a selected, a playing, a next and a hovered chip and
        one section in its own scale; 32 with the selection beyond the fifth chip. Needs no
        display. Message thread.
    */
    juce::Image renderSectionRow (varnik::theme::Selection theme);
}
