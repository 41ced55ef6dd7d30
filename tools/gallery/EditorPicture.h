#pragma once

#include "kit/theme/ThemeState.h"

#include <juce_graphics/juce_graphics.h>

namespace CadrelleGallery
{
    /** The whole editor, 600 x 860, on a new processor in the given theme, beside the same
        editor with its help dialog open; when updateVersion is not empty the processor's update
        checker reports that version with an https download link, so the help button, the status
        line and the dialog's notice announce it. Settings go to a scratch application-data
        folder. Needs no display. Message thread.
    */
    juce::Image renderEditor (varnik::theme::Selection theme, const juce::String& updateVersion);
}
