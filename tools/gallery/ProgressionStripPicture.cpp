/*
 * Stacks one strip per entry of faces, each below its caption, in a single image. A new strip is
 * made for each row and its tokens, selection and hover are written straight into its fields, so
 * no mouse or editor is needed. Drawing uses unscaled coordinates throughout; the transform on the
 * graphics context applies the scale.
 */
#include "ProgressionStripPicture.h"

#include "views/ProgressionStripComponent.h"

namespace CadrelleGallery
{
    namespace
    {
        constexpr int margin = 12, stripWidth = 560, stripHeight = 46, captionHeight = 18, rowGap = 10;

        // 8.75 bars at 64 px a bar: Cmaj7 128 px, Am7, the rest and H7 64 px (too small for a
        // length line), F 16 px, G/B 32 px, E7#9 192 px.
        const char* const chips = "Cmaj7:2 Am7 R F:T128 G/B:0.5 H7 E7#9:3";

        // An index of -1 means that no chord is selected or hovered. Other values count tokens
        // from 0, rests included.
        struct Face
        {
            const char* caption;
            const char* progression;
            bool editing;
            int selected, hovered;
        };

        const Face faces[] {
            { "empty: the hint", "", true, -1, -1 },
            { "Cmaj7 selected, Am7 hovered, a rest, F and G/B narrow, H7 unstructured, E7#9 wide", chips, true, 0, 1 },
            { "sync follower: no hover, no selection, dimmed to alpha 0.55", chips, false, -1, -1 },
        };
    }

    juce::Image renderProgressionStrip (varnik::theme::Selection theme, int scale)
    {
        varnik::theme::apply (theme, false);
        const auto& palette = varnik::theme::palette();
        const auto rows = (int) std::size (faces);
        const auto step = captionHeight + stripHeight + rowGap;

        // step is 18 + 46 + 10 = 74, and the gap after the last row is taken off again: 24 + 3 *
        // 74 - 10 = 236. The rows start at 12, 86 and 160, so the last strip ends at 224, one
        // margin above the edge.
        juce::Image image (juce::Image::ARGB, (stripWidth + 2 * margin) * scale, (2 * margin + rows * step - rowGap) * scale, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale ((float) scale));
        g.fillAll (palette.base);

        for (int row = 0; row < rows; ++row)
        {
            const auto& face = faces[row];
            const auto top = margin + row * step;

            g.setColour (palette.subtext0);
            g.setFont (juce::Font (11.0f));
            g.drawText (face.caption, margin, top, stripWidth, captionHeight - 4, juce::Justification::centredLeft, true);

            ProgressionStripComponent strip;
            strip.setBounds (0, 0, stripWidth, stripHeight);
            strip.tokens = parseProgressionTokens (face.progression);
            strip.editingEnabled = face.editing;
            strip.selectedChordIndex = face.selected;
            strip.hoveredChordIndex = face.hovered;

            // The editor dims a follower's strip; painting with the alpha level shows it so.
            if (! face.editing)
                strip.setAlpha (0.55f);

            // Undoes setOrigin at the end of the row; the next caption is placed from the image's
            // own origin.
            const juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (margin, top + captionHeight);
            // The false makes painting respect the alpha level; with true the follower's strip
            // would come out at full strength.
            strip.paintEntireComponent (g, false);
        }

        return image;
    }
}
