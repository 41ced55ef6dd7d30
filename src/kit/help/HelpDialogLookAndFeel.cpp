/*
 * Gives the dialog's widgets their theme colours and draws its text buttons. applyPalette() copies
 * colours into the look-and-feel, so it must run again after a theme change, while
 * drawButtonBackground() reads the shared theme state at each paint.
 */
#include "HelpDialog.h"
#include "kit/theme/StandardColours.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

namespace varnik
{
    void HelpDialog::LookAndFeel::applyPalette()
    {
        // The standard colours go first so that the dialog's own choices below override them.
        theme::applyStandardColours (*this);

        const auto& palette = theme::detail::state().palette;
        setColour (juce::TextButton::buttonColourId, palette.surface0);
        setColour (juce::TextButton::textColourOffId, palette.text);
        setColour (juce::TextButton::textColourOnId, palette.text);
        setColour (juce::ToggleButton::textColourId, palette.text);
        setColour (juce::ToggleButton::tickColourId, theme::ink (theme::detail::state().accent));
    }

    void HelpDialog::LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                        bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
    {
        const auto& palette = theme::detail::state().palette;
        // Taking over the fill's alpha lets the blend shift the colour without making the button
        // more or less opaque.
        const auto towardText = palette.text.withAlpha (palette.surface0.getAlpha());

        auto fill = palette.surface0;
        // Tested before the highlight because a pressed button is usually also hovered; the
        // stronger 16% blend must win.
        if (shouldDrawButtonAsDown)
            fill = palette.surface0.interpolatedWith (towardText, 0.16f);
        else if (shouldDrawButtonAsHighlighted)
            fill = palette.surface0.interpolatedWith (towardText, 0.08f);

        const juce::Rectangle<float> area (0.5f, 0.5f, (float) juce::jmax (button.getWidth() - 1, 0), (float) juce::jmax (button.getHeight() - 1, 0));
        g.setColour (fill);
        g.fillRoundedRectangle (area, 4.0f);

        // Passing true also counts focus held by a child of the button.
        const bool focused = button.hasKeyboardFocus (true);
        g.setColour (focused ? theme::detail::state().accent : palette.surface2.withAlpha ((juce::uint8) 0x99));
        g.drawRoundedRectangle (area, 4.0f, 1.0f);
    }

    juce::Font HelpDialog::LookAndFeel::getTextButtonFont (juce::TextButton&, int)
    {
        return juce::Font (13.0f);
    }
}
