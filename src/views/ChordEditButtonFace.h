#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the chord edit popover's self-painted buttons (chips, ideas, the chord button) share:
    their enablement through the parents, the dimming of a disabled face and the keyboard
    focus ring. Message thread (the ring reads the theme and the focus).
*/
namespace ChordEditButtonFace
{
    /** True when the component and every parent are enabled. */
    bool enabledHere (const juce::Component& component);

    /** colour with its alpha multiplied by factor, rounded and at most 255. */
    juce::Colour withOpacity (juce::Colour colour, float factor);

    /** The ring inside the component's edge, drawn only while the keyboard moves the focus and
        the enabled component, or a child of it, holds it.
    */
    void drawFocusRing (juce::Graphics& g, const juce::Component& component, float cornerSize);
}
