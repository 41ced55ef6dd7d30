/*
 * Holds the geometry and shading that the button looks and hand-painted widgets share, so their
 * edges, press colours and focus rings agree. Body and outline come from one path, built on the
 * frame rectangle. Colours are read from the current palette at each call, so a repaint picks up a
 * new theme.
 */
#include "EditorLookPainting.h"

#include "kit/widgets/KeyboardNavigationFocus.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

namespace EditorLookPainting
{
    // A corner is rounded when both edges meeting there are free: a button connected on its left
    // loses both left corners and keeps the right ones.
    juce::Path buttonBody (const juce::Button& button)
    {
        const auto area = frameArea (button.getWidth(), button.getHeight());
        const auto left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
        const auto top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();

        juce::Path body;
        body.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), 4.0f, 4.0f,
                                  ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));
        return body;
    }

    // The half-pixel inset puts a 1 px stroke on whole pixels: width 100 spans 0.5 to 99.5. Zero
    // sizes clamp to an empty frame.
    juce::Rectangle<float> frameArea (int width, int height)
    {
        return { 0.5f, 0.5f, (float) juce::jmax (0, width - 1), (float) juce::jmax (0, height - 1) };
    }

    void drawSwitchMark (juce::Graphics& g, juce::Rectangle<float> frame, bool on, juce::Colour colour)
    {
        const juce::Rectangle<float> mark (10.0f, frame.getCentreY() - 4.0f, 8.0f, 8.0f);
        g.setColour (colour);

        if (on)
            g.fillEllipse (mark);
        else
            g.drawEllipse (mark, 1.0f);
    }

    juce::Colour towardText (juce::Colour colour, float amount)
    {
        return colour.interpolatedWith (varnik::theme::palette().text.withAlpha (colour.getAlpha()), amount);
    }

    juce::Colour lavenderRole()
    {
        return varnik::theme::palette()[varnik::theme::familySlot (varnik::theme::Slot::lavender)];
    }

    bool showsFocusRing (const juce::Component& component)
    {
        return varnik::KeyboardNavigationFocus::active() && component.isEnabled() && component.hasKeyboardFocus (true);
    }

    // Call it after the outline, since the 2 px ring is centred on the same path and must cover
    // it.
    void drawFocusRing (juce::Graphics& g, const juce::Button& button, const juce::Path& body)
    {
        if (! showsFocusRing (button))
            return;

        g.setColour (lavenderRole());
        g.strokePath (body, juce::PathStrokeType (2.0f));
    }
}
