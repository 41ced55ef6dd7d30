/*
 * Draws the harmonic switches in two passes, background then caption, both taking their colours
 * from coloursOf so that they agree on the toggle, hover and press state. Each switch carries its
 * own tint under optionColourId, which applyThemeColours sets.
 */
#include "MoodGeneratorComponent.h"

#include "look/CadrelleUiColours.h"
#include "look/EditorLookPainting.h"
#include "kit/theme/ThemeState.h"

namespace
{
    constexpr float corner = 4.0f;
    constexpr float disabledFillFactor = 0.48f;
    constexpr float disabledTextFactor = 0.45f;

    CadrelleUiColours::AutoAdvanceColours coloursOf (const juce::Button& button, bool over, bool down)
    {
        return CadrelleUiColours::autoAdvanceColours (button.getToggleState(), over, down,
                                                      button.findColour (MoodGeneratorComponent::optionColourId));
    }

    // Component::isEnabled already answers for every parent as well.
    float factorFor (const juce::Button& button, float disabledFactor)
    {
        // A disabled switch dims its fill and caption only; the outline and the mark keep their
        // strength.
        return button.isEnabled() ? 1.0f : disabledFactor;
    }
}

juce::Rectangle<int> MoodGeneratorComponent::HarmonicOptionButtonLookAndFeel::textArea (juce::Rectangle<int> bounds)
{
    // A switch 130 wide leaves 114 after the side margins and 100 after the indicator's 14,
    // starting at x 22. One 20 wide has only 4 left, so jmin takes those 4 and the caption gets no
    // width.
    auto area = bounds.reduced (8, 0);
    area.removeFromLeft (juce::jmin (14, area.getWidth()));
    return area;
}

void MoodGeneratorComponent::HarmonicOptionButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                                                    bool over, bool down)
{
    const auto switchColours = coloursOf (button, over, down);
    const auto on = button.getToggleState();
    const auto bounds = EditorLookPainting::frameArea (button.getWidth(), button.getHeight());

    // Multiplying keeps any translucency the state's fill already has, where setting the alpha
    // would replace it.
    g.setColour (switchColours.stateFill.withMultipliedAlpha (factorFor (button, disabledFillFactor)));
    g.fillRoundedRectangle (bounds, corner);

    if (on)
    {
        g.setColour (button.findColour (optionColourId).withAlpha ((juce::uint8) 189));
        g.drawRoundedRectangle (bounds, corner, 1.1f);
    }
    else
    {
        g.setColour (varnik::theme::palette().overlay2.withAlpha ((juce::uint8) 178));
        g.drawRoundedRectangle (bounds, corner, 1.0f);
    }

    EditorLookPainting::drawSwitchMark (g, bounds, on, switchColours.mark);
}

void MoodGeneratorComponent::HarmonicOptionButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool over, bool down)
{
    const auto switchColours = coloursOf (button, over, down);

    // The cap decides at the panel's height of 28, where 0.58 would give 16.24; a height of 20
    // gives 11.6.
    g.setFont (juce::Font (juce::jmin ((float) button.getHeight() * 0.58f, 14.0f), juce::Font::bold));
    g.setColour (switchColours.text.withMultipliedAlpha (factorFor (button, disabledTextFactor)));
    g.drawFittedText (button.getButtonText(), textArea (button.getLocalBounds()), juce::Justification::centred, 1);
}
