/*
 * Draws the catalogue as a table, one row per appearance and one swatch per slot. Each row builds
 * its own Palette from the appearance, so the current theme is neither read nor changed.
 */
#include "PalettesPicture.h"

#include "kit/theme/ThemeCatalogue.h"

namespace CadrelleGallery
{
    namespace
    {
        constexpr int margin = 12;
        constexpr int labelWidth = 170;
        constexpr int swatch = 26;
        constexpr int gap = 4;
        constexpr int rowHeight = swatch + 2 * gap;
    }

    juce::Image renderPalettes()
    {
        using namespace varnik::theme;

        // Each slot takes swatch + gap = 30 px, the last one included. With 26 slots the width is
        // 24 + 170 + 780 = 974.
        const auto width = 2 * margin + labelWidth + numSlots * (swatch + gap);
        const auto height = 2 * margin + numAppearances * rowHeight;
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);

        for (int index = 0; index < numAppearances; ++index)
        {
            const auto& appearance = appearances[(size_t) index];
            const auto palette = Palette::from (appearance);
            // Rows touch each other: at a height of 34 they start at y = 12, 46, 80 and so on.
            const juce::Rectangle<int> row (margin, margin + index * rowHeight, width - 2 * margin, rowHeight);

            g.setColour (palette.base);
            g.fillRect (row);
            g.setColour (palette.text);
            g.setFont (juce::Font (14.0f));
            g.drawText (juce::String (juce::CharPointer_UTF8 (appearance.id)), row.withWidth (labelWidth).reduced (8, 0),
                        juce::Justification::centredLeft, true);

            for (int slot = 0; slot < numSlots; ++slot)
            {
                const juce::Rectangle<int> box (row.getX() + labelWidth + slot * (swatch + gap), row.getY() + gap, swatch, swatch);
                g.setColour (palette[(Slot) slot]);
                g.fillRect (box);
                // The outline keeps a swatch visible when its colour is close to the row's base.
                g.setColour (palette.overlay0);
                g.drawRect (box);
            }
        }

        return image;
    }
}
