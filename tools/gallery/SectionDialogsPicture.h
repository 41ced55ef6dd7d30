#pragma once

#include "kit/theme/ThemeState.h"

#include <juce_graphics/juce_graphics.h>

namespace CadrelleGallery
{
    /** The section dialogs as the editor shows them, in its look and the given theme, on the
        canvas colour: the delete confirmation (500 x 170), the rename dialog (420 x 170) and the
        section scale popover (248 x 112) once following the song scale and once with a scale of
        its own, each under a caption. Needs no display. Message thread.
    */
    juce::Image renderSectionDialogs (varnik::theme::Selection theme);
}
