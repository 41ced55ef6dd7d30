#pragma once

#include "kit/theme/ThemeState.h"

#include <juce_graphics/juce_graphics.h>

namespace CadrelleGallery
{
    /** The support dialog over the editor's canvas in one of its states: "form" (filled in),
        "invalid" (a refused address), "sending", "sent" (with a reference) or "failed".
    */
    juce::Image renderSupportDialog (varnik::theme::Selection theme, const juce::String& state);

    bool isSupportDialogState (const juce::String& state);
}
