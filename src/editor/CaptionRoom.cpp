/*
 * Measures how wide button captions need to be and divides a row between its buttons.
 * buttonWidthFor supplies the need of one button, naturalWidthsWhereTheyFit collects the needs of
 * a row at one common scale, and placeRow passes such needs to shareRow and turns the result into
 * bounds. No state is kept between calls.
 */
#include "CaptionRoom.h"

#include <cmath>
#include <numeric>

namespace CaptionRoom
{
    int buttonWidthFor (juce::TextButton& button, int height, float narrowest)
    {
        const auto font = button.getLookAndFeel().getTextButtonFont (button, height);

        // The indents of JUCE's button text area for a button no narrower than it is high.
        const auto fontIndent = juce::roundToInt (font.getHeight() * 0.6f);
        const auto corner = height / 2;
        // With height 24 and a font 15 high, fontIndent is 9, so a free end gets 8 and a connected
        // one 5.
        const auto indent = [fontIndent, corner] (bool connected) { return juce::jmin (fontIndent, 2 + corner / (connected ? 4 : 2)); };

        // JUCE narrows a caption by its glyphs' advances, which reach past their ink.
        return (int) std::ceil (font.getStringWidthFloat (button.getButtonText().trim()) * narrowest)
             + indent (button.isConnectedOnLeft()) + indent (button.isConnectedOnRight());
    }

    std::vector<int> shareRow (const std::vector<int>& needed, int total)
    {
        const auto count = (int) needed.size();
        std::vector<int> widths ((size_t) count, count > 0 ? total / count : 0);

        if (count == 0)
            return widths;

        // Total 100 over three segments gives 33, 33 and 34, so the widths add up to total.
        widths.back() = total - (count - 1) * (total / count);

        const auto spare = [&] (int i) { return juce::jmax (0, widths[(size_t) i] - needed[(size_t) i]); };

        for (int i = 0; i < count; ++i)
        {
            for (int distance = 1; distance < count && widths[(size_t) i] < needed[(size_t) i]; ++distance)
            {
                for (const auto j : { i - distance, i + distance })
                {
                    if (! juce::isPositiveAndBelow (j, count))
                        continue;

                    // Only spare width is taken, so no giver falls below its own need and the sum
                    // stays the same. Needs 50, 20, 20 in 100 take 13, then 4, and end as 50, 20,
                    // 30.
                    const auto taken = juce::jmin (needed[(size_t) i] - widths[(size_t) i], spare (j));
                    widths[(size_t) j] -= taken;
                    widths[(size_t) i] += taken;
                }
            }
        }

        return widths;
    }

    std::vector<int> naturalWidthsWhereTheyFit (const std::vector<juce::TextButton*>& buttons, int height, int total)
    {
        const auto widthsAt = [&buttons, height] (float narrowest)
        {
            std::vector<int> widths;
            for (auto* button : buttons)
                widths.push_back (buttonWidthFor (*button, height, narrowest));

            return widths;
        };

        const auto natural = widthsAt (1.0f);
        return std::accumulate (natural.begin(), natural.end(), 0) <= total ? natural : widthsAt (minimumScale);
    }

    void placeRow (const std::vector<juce::TextButton*>& buttons, const std::vector<int>& needed, juce::Rectangle<int> row)
    {
        const auto widths = shareRow (needed, row.getWidth());

        // The widths are indexed by button, so needed must have at least as many entries as
        // buttons.
        for (size_t i = 0; i < buttons.size(); ++i)
            buttons[i]->setBounds (row.removeFromLeft (widths[i]));
    }
}
