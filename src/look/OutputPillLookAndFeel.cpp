/*
 * Paints a pill in three layers: body, outline, then focus ring. Fill and accent come from ids
 * stored on the button, while hover and outline greys come from the live palette.
 */
#include "OutputPillLookAndFeel.h"

#include "EditorColourIds.h"
#include "EditorLookPainting.h"
#include "kit/theme/StandardColours.h"
#include "kit/theme/ThemeState.h"

OutputPillLookAndFeel::OutputPillLookAndFeel()
{
    varnik::theme::applyStandardColours (*this);
}

OutputPillLookAndFeel::~OutputPillLookAndFeel() = default;

void OutputPillLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool highlighted, bool down)
{
    const auto& p = varnik::theme::palette();
    const auto on = button.getToggleState();
    juce::Colour fill;

    // Hover changes an unselected pill but leaves a selected one at its own fill.
    if (on)
        fill = button.findColour (juce::TextButton::buttonOnColourId);
    else
        fill = down || highlighted ? p.surface1 : button.findColour (juce::TextButton::buttonColourId);

    // The press shade goes on top of the fill chosen above, so an unselected pressed pill is
    // surface1 moved 16% toward text.
    if (down)
        fill = EditorLookPainting::towardText (fill, 0.16f);

    const auto body = EditorLookPainting::buttonBody (button);
    g.setColour (button.isEnabled() ? fill : fill.withMultipliedAlpha (0.48f));
    g.fillPath (body);

    g.setColour (on ? button.findColour (pillAccentColourId).withAlpha (1.0f) : p.overlay2.withAlpha ((juce::uint8) 0xb2));
    g.strokePath (body, juce::PathStrokeType (on ? 1.3f : 1.0f));

    EditorLookPainting::drawFocusRing (g, button, body);
}
