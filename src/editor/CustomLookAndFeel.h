#pragma once

#include "kit/PopupMenuPlacement.h"
#include "kit/RoundedShapes.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's own look-and-feel, which every child without one of its own draws through:
    the kit's rounded popups placed inside the editor, with the current palette's colours.
    Message thread.
*/
class CustomLookAndFeel : public varnik::PopupMenuPlacement::LookAndFeel<varnik::theme::RoundedShapes<juce::LookAndFeel_V4>>
{
public:
    CustomLookAndFeel();

    /** Takes the current palette's colours; called again after every theme change. */
    void applyPalette();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel)
};
