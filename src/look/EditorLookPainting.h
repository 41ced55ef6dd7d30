#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Drawing pieces the editor's look-and-feels share: the rounded body of a button, the theme's
    "toward text" shading and the keyboard focus ring. Message thread (they read the theme).
*/
namespace EditorLookPainting
{
    /** The button's rounded body, square on the corners of its connected edges. */
    juce::Path buttonBody (const juce::Button& button);

    /** The rounded rectangle (0.5, 0.5, width - 1, height - 1) that framed widgets use. */
    juce::Rectangle<float> frameArea (int width, int height);

    /** colour moved toward the palette's text (at colour's own alpha) by amount. */
    juce::Colour towardText (juce::Colour colour, float amount);

    /** The palette's focus colour. */
    juce::Colour lavenderRole();

    /** Whether a focus ring belongs on the component: keyboard navigation is on, and it is
        enabled and holds the focus itself or through a child.
    */
    bool showsFocusRing (const juce::Component& component);

    /** A switch's state mark: an 8 px dot, filled when on and outlined when off, 10 px in from
        the left of the switch's frame and centred on it.
    */
    void drawSwitchMark (juce::Graphics& g, juce::Rectangle<float> frame, bool on, juce::Colour colour);

    /** Strokes the ring over the button's body when showsFocusRing says so. */
    void drawFocusRing (juce::Graphics& g, const juce::Button& button, const juce::Path& body);
}
