/*
 * Paints a viewport with a plain red roll into an image, with no window on screen, and reads
 * single pixels back. The corners must show the canvas colour, the middle of the top and left
 * edges the outline, and the centre the roll. A fixed theme keeps the expected colours the same on
 * any machine.
 */
#include "editor/CadrelleEditor.h"
#include "kit/theme/ThemeTestSupport.h"

#include <gtest/gtest.h>

TEST (PianoRollViewport, RoundsTheRollsCornersOffWithTheCanvasAndOutlinesTheFrame)
{
    const ScopedTheme theme (ScopedTheme::selectionOf ("catppuccin-mocha"));
    const auto& palette = varnik::theme::palette();

    // A roll that paints its whole area, square, as the piano roll does.
    struct SquareRoll : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::red); }
    } roll;

    CadrelleEditor::PianoRollViewport viewport;
    // With false the viewport does not own the roll, which lives on the stack and must not be
    // deleted by it.
    viewport.setViewedComponent (&roll, false);
    viewport.setBounds (0, 0, 200, 100);
    roll.setBounds (0, 0, 200, 100);

    juce::Image image (juce::Image::ARGB, 200, 100, true);
    {
        juce::Graphics g (image);
        // Paints children too, so the roll lands in the image beneath whatever the viewport draws
        // over it.
        viewport.paintEntireComponent (g, false);
    }

    // Anti-aliasing lets a trace of the roll into a corner pixel.
    const auto nearBase = [&palette] (juce::Colour c)
    {
        return std::abs (c.getRed() - palette.base.getRed()) <= 2 && std::abs (c.getGreen() - palette.base.getGreen()) <= 2
            && std::abs (c.getBlue() - palette.base.getBlue()) <= 2;
    };

    for (const auto corner : { juce::Point<int> (0, 0), juce::Point<int> (199, 0), juce::Point<int> (0, 99), juce::Point<int> (199, 99) })
        EXPECT_TRUE (nearBase (image.getPixelAt (corner.x, corner.y))) << corner.toString() << " " << image.getPixelAt (corner.x, corner.y).toDisplayString (true);

    EXPECT_EQ (image.getPixelAt (100, 0), palette.surface2) << "the outline's top edge";
    EXPECT_EQ (image.getPixelAt (0, 50), palette.surface2) << "the outline's left edge";
    EXPECT_EQ (image.getPixelAt (100, 50), juce::Colours::red) << "the roll inside";
    viewport.setViewedComponent (nullptr, false);
}
