/*
 * Paints a voice tab from its toggle, hover and press state, using fills and the accent stored on
 * the button. The outline and focus ring follow the shared body path, and a selected tab gets its
 * accent bar last, so the bar stays visible over the ring.
 */
#include "RoleTabLookAndFeel.h"

#include "EditorColourIds.h"
#include "EditorLookPainting.h"
#include "kit/theme/StandardColours.h"
#include "kit/theme/ThemeState.h"

RoleTabLookAndFeel::RoleTabLookAndFeel()
{
    varnik::theme::applyStandardColours (*this);
}

RoleTabLookAndFeel::~RoleTabLookAndFeel() = default;

void RoleTabLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool highlighted, bool down)
{
    const auto& p = varnik::theme::palette();
    const auto on = button.getToggleState();
    juce::Colour fill;

    // A selected tab being pressed again shows the press, not its selected colour.
    if (on)
        fill = down ? p.surface2 : button.findColour (juce::TextButton::buttonOnColourId);
    else if (down)
        fill = EditorLookPainting::towardText (p.surface1, 0.16f);
    else
        fill = highlighted ? p.surface1 : button.findColour (juce::TextButton::buttonColourId);

    const auto body = EditorLookPainting::buttonBody (button);
    g.setColour (button.isEnabled() ? fill : fill.withMultipliedAlpha (0.52f));
    g.fillPath (body);

    // The outline forces the accent opaque, whereas the bar below uses it with its own alpha.
    const auto accent = button.findColour (roleTabAccentColourId);
    g.setColour (on ? accent.withAlpha (1.0f) : p.overlay2.withAlpha ((juce::uint8) 0xc2));
    g.strokePath (body, juce::PathStrokeType (on ? 1.4f : 1.0f));

    EditorLookPainting::drawFocusRing (g, button, body);

    // The bar stops 4.5 px short of both ends: a 30 px tab gets one 21 px tall, from y = 4.5 to
    // 25.5. The clamp keeps very low tabs from a negative height.
    if (on)
    {
        g.setColour (accent);
        g.fillRoundedRectangle (1.5f, 4.5f, 2.0f, (float) juce::jmax (0, button.getHeight() - 9), 2.0f);
    }
}
