/*
 * Draws the backdrop of a modal surface from back to front: body, header band, title, then
 * outline. The member paint hands its own bounds and title to the static painter, which keeps
 * nothing between calls and reads the palette afresh, so a repaint picks up a changed theme.
 */
#include "PanelComponent.h"

#include "kit/theme/ThemeState.h"

void PanelComponent::paint (juce::Graphics& g)
{
    paintPanel (g, getLocalBounds(), title);
}

void PanelComponent::paintPanel (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& titleText)
{
    const auto& palette = varnik::theme::palette();
    const auto x = area.getX();
    const auto y = area.getY();
    const auto width = area.getWidth();
    const auto height = area.getHeight();
    constexpr float corner = 6.0f;

    g.setColour (palette.mantle);
    g.fillRoundedRectangle ((float) x, (float) y, (float) width, (float) height, corner);

    // Only the band's top corners are rounded: the body continues below it.
    g.setColour (palette.base);
    g.fillRoundedRectangle ((float) x, (float) y, (float) width, (float) headerHeight, corner);
    g.fillRect (x, y + (int) corner, width, headerHeight - (int) corner);

    if (titleText.isNotEmpty())
    {
        g.setColour (palette.text);
        g.setFont (juce::Font (24.0f, juce::Font::bold));
        g.drawText (titleText, juce::Rectangle<int> (x + 25, y, juce::jmax (width - 50, 0), headerHeight), juce::Justification::centredLeft, true);
    }

    g.setColour (palette.overlay2);
    // A stroke is centred on its path, so insetting by 1 px keeps the 2 px outline inside the
    // area. It comes last, or the header band would cover it.
    g.drawRoundedRectangle ((float) x + 1.0f, (float) y + 1.0f, (float) juce::jmax (width - 2, 0), (float) juce::jmax (height - 2, 0), 5.0f, 2.0f);
}
