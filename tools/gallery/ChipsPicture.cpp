/*
 * Paints a table of buttons into an image without a window: one row per entry of states, one
 * column per entry of captions, then a last row with the two length steps. rowWidth measures the
 * chips first, because the image must be sized before anything is painted. Each button is built,
 * given the look, painted at a moved origin and dropped again, so none outlives its cell.
 */
#include "ChipsPicture.h"

#include "look/CustomLookAndFeel.h"
#include "views/ChordEditChips.h"

namespace CadrelleGallery
{
    namespace
    {
        constexpr int margin = 14, chipHeight = 26, gap = 8, captionWidth = 70, rowGap = 10;

        const juce::StringArray captions { juce::String ("Rest"), juce::String ("Remove"), juce::String ("+"), juce::String ("3rd E"),
                                           juce::String (juce::CharPointer_UTF8 ("Other \xe2\x96\xbe")) };

        // highlighted and down are passed to the chip's painting, while selected and enabled are
        // set on the chip itself. The pressed row sets highlighted too, as a mouse that presses a
        // button is also over it.
        struct State
        {
            const char* name;
            bool highlighted, down, selected, enabled;
        };

        const State states[] {
            { "idle", false, false, false, true },
            { "hovered", true, false, false, true },
            { "selected", false, false, true, true },
            { "pressed", true, true, false, true },
            { "disabled", false, false, false, false },
        };

        // Counts a gap after the last chip too, so the free space at the right edge is margin +
        // gap, 22 px.
        int rowWidth()
        {
            auto width = captionWidth;
            for (const auto& caption : captions)
                width += QuietChipButton (caption).getIdealWidth() + gap;
            return width;
        }
    }

    juce::Image renderChips (varnik::theme::Selection theme, int scale)
    {
        varnik::theme::apply (theme, false);
        const auto& palette = varnik::theme::palette();
        CustomLookAndFeel look;

        const auto rows = (int) std::size (states) + 1;
        const auto width = margin * 2 + rowWidth();
        // Five states and the length row make six rows: 28 + 6 * 26 + 5 * 10 = 234. The length row
        // runs from y = 194 to 220, which leaves the bottom margin of 14.
        const auto height = margin * 2 + rows * chipHeight + (rows - 1) * rowGap;
        juce::Image image (juce::Image::ARGB, width * scale, height * scale, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale ((float) scale));
        g.fillAll (palette.mantle);

        auto y = margin;
        const auto label = [&] (const juce::String& text)
        {
            g.setColour (palette.subtext0);
            g.setFont (juce::Font (12.0f));
            g.drawText (text, margin, y, captionWidth - 6, chipHeight, juce::Justification::centredLeft);
        };

        for (const auto& state : states)
        {
            label (state.name);
            auto x = margin + captionWidth;

            for (const auto& caption : captions)
            {
                QuietChipButton chip (caption);
                chip.setLookAndFeel (&look);
                chip.setToggleState (state.selected, juce::dontSendNotification);
                chip.setEnabled (state.enabled);
                chip.setBounds (0, 0, chip.getIdealWidth(), chipHeight);

                // setOrigin adds to the current origin, so without this restore the offsets of
                // successive chips would pile up.
                const juce::Graphics::ScopedSaveState saved (g);
                g.setOrigin (x, y);
                // Called directly with the flags, since hover and press otherwise come from a real
                // mouse.
                chip.paintButton (g, state.highlighted, state.down);
                chip.setLookAndFeel (nullptr);
                x += chip.getWidth() + gap;
            }

            y += chipHeight + rowGap;
        }

        // The length control's steps, drawn by the editor's look as the popover shows them.
        label ("length");
        auto x = margin + captionWidth;

        for (const auto* caption : { "\xe2\x88\x92", "+" })
        {
            ShortcutTextButton step { juce::String (juce::CharPointer_UTF8 (caption)) };
            step.setLookAndFeel (&look);
            step.setBounds (0, 0, 30, chipHeight);

            const juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (x, y);
            step.paintEntireComponent (g, false);
            step.setLookAndFeel (nullptr);
            x += 30 + gap;
        }

        return image;
    }
}
