/*
 * Checks the brand title's fonts, colours and width, and when keyboard focus rings turn on and
 * off. The paint test works out where the slashes and the name begin from the same fonts that the
 * title offers, then looks for exact palette colours in those columns of a snapshot. It needs the
 * default theme in force, which ScopedTheme applies and afterwards resets. The focus test calls
 * its tracker directly and reads the shared flag behind active().
 */
#include "kit/widgets/BrandTitle.h"
#include "kit/widgets/KeyboardNavigationFocus.h"
#include "kit/widgets/TextWidth.h"
#include "kit/theme/ThemeTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    /** Whether any pixel of the column range holds exactly colour. */
    bool columnsHold (const juce::Image& image, int fromX, int toX, juce::Colour colour)
    {
        // Clamped to the image, so a range that reaches past it is allowed and an empty one finds
        // nothing. The match is exact: pixels blended at a glyph's edge do not count, and one
        // fully covered pixel is enough.
        for (int x = juce::jmax (0, fromX); x < juce::jmin (toX, image.getWidth()); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt (x, y) == colour)
                    return true;

        return false;
    }
}

TEST (BrandTitle, FontsScaleWithTheHeight)
{
    const auto tall = varnik::BrandTitle::fontsFor (40.0f);
    // 0.72 of the height: 40 gives 28.8. At a height of 10 the same share would be 7.2, but the
    // font stops at 8.
    EXPECT_FLOAT_EQ (tall.product.getHeight(), 28.8f);
    EXPECT_FLOAT_EQ (tall.slash.getHeight(), 0.95f * 28.8f);
    EXPECT_FLOAT_EQ (tall.mark.getHeight(), 0.66f * 28.8f);
    EXPECT_FLOAT_EQ (tall.mark.getExtraKerningFactor(), 0.3f);
    EXPECT_TRUE (tall.product.isBold());

    EXPECT_FLOAT_EQ (varnik::BrandTitle::fontsFor (10.0f).product.getHeight(), 8.0f);
}

TEST (BrandTitle, PaintsSlashesInTheAccentAndTheNameInText)
{
    const ScopedTheme mocha;
    varnik::BrandTitle title ("Cadrelle", varnik::theme::Slot::base);
    title.setBounds (0, 0, 220, 30);

    EXPECT_EQ (title.getName(), "VARNIK title");
    EXPECT_EQ (title.getTitle(), "VARNIK Cadrelle");
    // Both start as true, so the checks pass only if the call really writes false.
    bool interceptsSelf = true, interceptsChildren = true;
    title.getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
    EXPECT_FALSE (interceptsSelf);
    EXPECT_FALSE (interceptsChildren);

    // At scale 1 an image column is a component coordinate, which lets the positions worked out
    // below serve as pixel columns.
    const auto image = title.createComponentSnapshot (title.getLocalBounds(), true, 1.0f);
    const auto fonts = varnik::BrandTitle::fontsFor (30.0f);
    // Repeats the spacing the title paints with, so a change of the gaps there has to be made here
    // too. At a height of 30 the product font is 21.6 high, and the gaps are about 0.9 and 7.8
    // pixels.
    const auto slashX = varnik::textWidth (fonts.mark, "VARNIK") + 0.04f * fonts.product.getHeight();
    const auto nameX = slashX + varnik::textWidth (fonts.slash, "//") + 0.36f * fonts.product.getHeight();

    EXPECT_TRUE (columnsHold (image, (int) slashX, (int) nameX, juce::Colour (0xffcba6f7))) << "\"//\" in the accent";
    EXPECT_TRUE (columnsHold (image, (int) nameX, 220, juce::Colour (0xffcdd6f4))) << "\"Cadrelle\" in text";
    EXPECT_FALSE (columnsHold (image, 0, (int) slashX, juce::Colour (0xffcdd6f4))) << "the word is a gradient, not text";
    EXPECT_GT (varnik::BrandTitle::naturalWidth ("Cadrelle", 30.0f), (int) nameX);
}

TEST (KeyboardNavigationFocus, OnlyTabTurnsRingsOnAndAClickTurnsThemOff)
{
    using varnik::KeyboardNavigationFocus::active;
    juce::Component owner;
    varnik::KeyboardNavigationFocus::Tracker tracker (owner);
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &owner, &owner, juce::Time(), {}, juce::Time(), 1, false);

    // The flag lives outside the tracker, so an earlier test may have left it on.
    active() = false;

    for (const auto key : { juce::KeyPress (juce::KeyPress::leftKey), juce::KeyPress (juce::KeyPress::spaceKey),
                            juce::KeyPress ('a'), juce::KeyPress (juce::KeyPress::returnKey) })
    {
        EXPECT_FALSE (tracker.keyPressed (key, &owner));
        EXPECT_FALSE (active()) << key.getTextDescription();
    }

    EXPECT_FALSE (tracker.keyPressed (juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0), &owner))
        << "Tab is never consumed, so focus traversal still happens";
    EXPECT_TRUE (active());

    tracker.mouseDown (press);
    EXPECT_FALSE (active());
    // A second click must leave the rings off, not toggle them back on.
    tracker.mouseDown (press);
    EXPECT_FALSE (active());
}
