#include "PanelComponent.h"

#include "kit/theme/ThemeState.h"

void PanelComponent::paint (juce::Graphics& g)
{
    const auto& palette = varnik::theme::palette();
    const auto width = getWidth();
    const auto height = getHeight();
    constexpr float corner = 6.0f;

    g.setColour (palette.mantle);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, corner);

    // Only the band's top corners are rounded: the body continues below it.
    g.setColour (palette.base);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) headerHeight, corner);
    g.fillRect (0, (int) corner, width, headerHeight - (int) corner);

    if (title.isNotEmpty())
    {
        g.setColour (palette.text);
        g.setFont (juce::Font (24.0f, juce::Font::bold));
        g.drawText (title, juce::Rectangle<int> (25, 0, juce::jmax (width - 50, 0), headerHeight), juce::Justification::centredLeft, true);
    }

    g.setColour (palette.overlay2);
    g.drawRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (width - 2, 0), (float) juce::jmax (height - 2, 0), 5.0f, 2.0f);
}
