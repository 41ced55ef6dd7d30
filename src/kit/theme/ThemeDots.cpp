/*
 * Paints three outlined dots from the current palette, read afresh on each call.
 */
#include "ThemeDots.h"

#include "ThemeContrast.h"
#include "ThemeState.h"

namespace varnik
{
    void paintThemeDots (juce::Graphics& g, juce::Rectangle<float> area)
    {
        const auto& palette = theme::palette();
        // Half a dot's 7 px is 3.5, so an area 24 px high puts the top at 8.5.
        const auto top = area.getY() + area.getHeight() * 0.5f - 3.5f;
        const juce::Colour fills[] { palette.base, palette.mauve, palette[theme::familySlot (theme::Slot::teal)] };

        for (int i = 0; i < 3; ++i)
        {
            // Dots start 9 px apart, leaving 2 px between them; the third ends at 18 + 7 = 25.
            const auto left = area.getX() + 9.0f * (float) i;
            g.setColour (fills[i]);
            g.fillEllipse (left, top, 7.0f, 7.0f);
            g.setColour (palette.overlay0.withAlpha ((juce::uint8) 0xcc));
            g.drawEllipse (left + 0.25f, top + 0.25f, 6.5f, 6.5f, 0.75f);
        }
    }
}
