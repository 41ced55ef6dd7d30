/*
 * Paints a modal scrim into a small image under a dark and a light theme and compares its centre
 * pixel with the veil expected of that theme. The same scrim is painted undimmed, then dimmed,
 * then undimmed again for a press, which must still reach its click handler.
 */
#include "kit/theme/ThemeState.h"
#include "kit/theme/ThemeTestSupport.h"
#include "views/ModalScrimComponent.h"

#include <gtest/gtest.h>

namespace
{
    juce::Colour paintedCentre (ModalScrimComponent& scrim)
    {
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        {
            // The inner block ends the drawing context before the pixel is read.
            juce::Graphics g (image);
            scrim.paintEntireComponent (g, false);
        }
        return image.getPixelAt (20, 20);
    }
}

TEST (ModalScrim, DimsInTheThemesVeilAndAlwaysCatchesClicks)
{
    const struct { varnik::theme::Selection selection; bool dark; } themes[] { { { 0, 0 }, true }, { { 0, 1 }, false } };

    for (const auto& t : themes)
    {
        // Set before the scrim and the palette are used, and undone at the end of each round.
        const ScopedTheme theme (t.selection);
        ASSERT_EQ (varnik::theme::currentAppearance().dark, t.dark);

        ModalScrimComponent scrim;
        scrim.setBounds (0, 0, 40, 40);
        int clicks = 0;
        scrim.onClick = [&clicks] { ++clicks; };
        scrim.dimmed = false;

        EXPECT_TRUE (paintedCentre (scrim).isTransparent()) << "undimmed, it paints nothing";

        scrim.dimmed = true;
        const auto& palette = varnik::theme::palette();
        const auto expected = t.dark ? palette.mantle.withAlpha ((juce::uint8) 0xD9) : palette.text.withAlpha ((juce::uint8) 0x6B);
        const auto painted = paintedCentre (scrim);
        EXPECT_EQ (painted.getAlpha(), expected.getAlpha()) << t.dark;
        // An ARGB image stores colours premultiplied by alpha, so reading back a translucent one
        // can be off by a step.
        EXPECT_NEAR (painted.getRed(), expected.getRed(), 1) << t.dark;
        EXPECT_NEAR (painted.getBlue(), expected.getBlue(), 1) << t.dark;

        scrim.dimmed = false;
        const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), juce::Point<float>(), juce::ModifierKeys(), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                      &scrim, &scrim, juce::Time::getCurrentTime(), juce::Point<float>(), juce::Time::getCurrentTime(), 1, false);
        scrim.mouseDown (press);
        EXPECT_EQ (clicks, 1);
    }
}
