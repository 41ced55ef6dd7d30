/*
 * Paints the welcome dialog's link and buttons in theme colours. The link button paints itself,
 * while the look-and-feel supplies the background and then the text for buttons that use it.
 * Palette and accent colours are asked for on every paint, so a repaint is enough to pick up new
 * ones.
 */
#include "WelcomeDialog.h"

#include "DialogDrawing.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

namespace varnik
{
    void WelcomeDialog::LinkButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
    {
        auto colour = findColour (juce::HyperlinkButton::textColourId);

        if (highlighted)
            colour = theme::ink (theme::roles::accentHover()).withAlpha (down ? 0.95f : 0.88f);

        g.setColour (colour);
        g.setFont (juce::Font (textHeight, juce::Font::bold));
        g.drawText (getButtonText(), getLocalBounds().reduced (1, 0), juce::Justification::centredLeft, true);
    }

    void WelcomeDialog::DialogButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                                                                       bool highlighted, bool down)
    {
        const auto& palette = theme::palette();
        // Half a pixel in, the one-pixel outline falls on whole pixels: a 100 wide button strokes
        // 0 to 1 and 99 to 100.
        const auto bounds = button.getLocalBounds().toFloat().reduced (0.5f);
        auto fill = background;

        if (down)
            fill = fill.interpolatedWith (palette.text, 0.16f);
        else if (highlighted)
            fill = fill.interpolatedWith (palette.text, 0.08f);

        g.setColour (fill);
        g.fillRoundedRectangle (bounds, 6.0f);
        // A button without the "isPrimary" property yields a void var, which converts to false and
        // takes the plain outline.
        g.setColour ((bool) button.getProperties()["isPrimary"] ? dialog::accent() : palette.surface2);
        g.drawRoundedRectangle (bounds, 6.0f, 1.0f);

        if (button.hasKeyboardFocus (true))
        {
            // The focus ring lies 2 px further in, so its radius is 6 - 2 = 4 to run parallel to
            // the outline.
            g.setColour (palette.text.withAlpha (0.82f));
            g.drawRoundedRectangle (bounds.reduced (2.0f), 4.0f, 1.0f);
        }
    }

    void WelcomeDialog::DialogButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
    {
        g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
        g.setFont (juce::Font (textHeight, juce::Font::bold));
        g.drawFittedText (button.getButtonText(), button.getLocalBounds().reduced (6, 0), juce::Justification::centred, 1);
    }
}
