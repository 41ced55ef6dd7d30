/*
 * Lays out captioned cells row by row in one image and lets a callback paint each cell in its own
 * coordinates, scaled and clipped to the cell.
 */
#include "CaptionedGrid.h"

#include "kit/theme/ThemeState.h"

namespace CadrelleGallery
{
    juce::Image drawCaptionedGrid (const juce::StringArray& captions, juce::Point<int> cellSize, int columns, int scale,
                                   const std::function<void (juce::Graphics&, int index)>& drawCell)
    {
        constexpr int margin = 14, captionHeight = 20;
        const auto& palette = varnik::theme::palette();
        // Rounds up: 7 captions in 3 columns give (7 + 2) / 3 = 3 rows. There must be at least one
        // column.
        const auto rows = (captions.size() + columns - 1) / columns;
        const auto cellWidth = cellSize.x + margin, cellHeight = captionHeight + cellSize.y + margin;

        // Each cell includes the margin after it, so only the leading one is added: two columns of
        // 100 give 14 + 2 * 114 = 242.
        juce::Image image (juce::Image::ARGB, (margin + columns * cellWidth) * scale, (margin + rows * cellHeight) * scale, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale ((float) scale));
        g.fillAll (palette.base);

        for (int index = 0; index < captions.size(); ++index)
        {
            const auto left = margin + (index % columns) * cellWidth;
            const auto top = margin + (index / columns) * cellHeight;

            g.setColour (palette.subtext0);
            g.setFont (juce::Font (12.0f));
            g.drawText (captions[index], left, top, cellSize.x, captionHeight - 4, juce::Justification::centredLeft, true);

            // Restores origin and clip after each cell; otherwise the offsets would add up.
            const juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (left, top + captionHeight);
            g.reduceClipRegion (0, 0, cellSize.x, cellSize.y);
            drawCell (g, index);
        }

        return image;
    }
}
