#pragma once

#include "editor/CadrelleEditor.h"
#include "kit/theme/ThemeState.h"
#include "processor/CadrelleProcessor.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace CadrelleGallery
{
    /** Opens the editor on a fresh processor whose settings live in a scratch application-data
        folder holding only the theme, OpenGL off and the welcome as seen, so the user's own are
        never read or written; prepare
        runs on the processor before the editor opens, arrange on the editor before it is
        drawn. Returns the 600 x 860 canvas. Needs no display. Message thread.
    */
    juce::Image drawScratchEditor (varnik::theme::Selection selection,
                                   const std::function<void (CadrelleProcessor&)>& prepare,
                                   const std::function<void (CadrelleEditor&)>& arrange);
}
