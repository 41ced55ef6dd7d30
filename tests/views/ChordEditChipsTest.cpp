/*
 * Checks the small controls of the chord edit view without opening a window: chips are painted
 * into an image and read back pixel by pixel, and mouse events are handed straight to the
 * handlers. The shortcut controls are tested for telling a menu click from an ordinary press,
 * using counters in their callbacks.
 */
#include "kit/theme/ThemeTestSupport.h"
#include "views/ChordEditChips.h"
#include "SimulatedMouse.h"

#include <gtest/gtest.h>

namespace
{
    // The chip needs its bounds first, as they set the image size. The image starts out
    // transparent, so the alpha read back is the chip's own.
    juce::Image paintChip (QuietChipButton& chip, bool highlighted = false, bool down = false)
    {
        juce::Image image (juce::Image::ARGB, chip.getWidth(), chip.getHeight(), true);
        juce::Graphics g (image);
        chip.paintButton (g, highlighted, down);
        return image;
    }
}

TEST (QuietChipButton, FillsAndOutlinesFromTheThemeAndHalvesADisabledFill)
{
    const struct { varnik::theme::Selection theme; juce::uint32 idleFill, selectedOutline; } themes[] {
        { { 0, 0 }, 0xff313244, 0xffcba6f7 }, // dark
        { { 0, 1 }, 0xfff6f8fc, 0xff8839ef }, // light
    };

    for (const auto& t : themes)
    {
        const ScopedTheme theme (t.theme);
        QuietChipButton chip ("Rest");
        chip.setBounds (0, 0, 60, 26);

        const auto idle = paintChip (chip);
        EXPECT_EQ (idle.getPixelAt (3, 13).getARGB(), t.idleFill) << "inside, away from the caption";
        EXPECT_EQ (idle.getPixelAt (8, 22).getARGB(), t.idleFill);

        chip.setToggleState (true, juce::dontSendNotification);
        const auto selected = paintChip (chip);
        EXPECT_EQ (selected.getPixelAt (30, 0).getARGB(), t.selectedOutline) << "the top outline";

        // Toggled off again so that the disabled chip shows the idle fill, not the selected one.
        chip.setToggleState (false, juce::dontSendNotification);
        chip.setEnabled (false);
        const auto disabled = paintChip (chip);
        // Half of 255 is 127.5, so 127 to 129 allows for rounding either way.
        EXPECT_NEAR (disabled.getPixelAt (8, 22).getAlpha(), 128, 1) << "half the fill's alpha";
    }
}

TEST (QuietChipButton, IsAsWideAsItsCaptionPlusRoom)
{
    QuietChipButton empty, rest ("Rest");

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (juce::Font (12.5f), "Rest", 0.0f, 0.0f);

    // Without a caption only the padding remains, the same 18 that is added to the measured text
    // below.
    EXPECT_EQ (empty.getIdealWidth(), 18);
    EXPECT_EQ (rest.getIdealWidth(), juce::roundToInt (glyphs.getBoundingBox (0, -1, true).getWidth()) + 18);
    // Guards the line above, which would also hold if the text measured as zero wide.
    EXPECT_GT (rest.getIdealWidth(), 18);
}

TEST (ShortcutControls, AMenuClickOpensTheMenuOnceAndNeverClicks)
{
    // Ctrl with the left button must count as a menu click just like the right button.
    const juce::ModifierKeys menuClicks[] { juce::ModifierKeys::rightButtonModifier,
                                           juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier };

    for (const auto mods : menuClicks)
    {
        ShortcutTextButton button ("+");
        button.setBounds (0, 0, 30, 26);
        int menus = 0, clicks = 0;
        button.onShortcutMenu = [&menus] { ++menus; };
        button.onClick = [&clicks] { ++clicks; };

        button.mouseDown (pressOn (button, mods));
        // The flag is set by the press and must last until the release, so that the release is not
        // taken for a click.
        EXPECT_TRUE (button.shortcutClickActive);
        button.mouseUp (pressOn (button, mods));

        EXPECT_EQ (menus, 1);
        EXPECT_EQ (clicks, 0);
        EXPECT_FALSE (button.shortcutClickActive) << "the release is swallowed and ends it";
        EXPECT_FALSE (button.isDown());
    }

    // A plain press is the button's own.
    ShortcutTextButton button ("+");
    int menus = 0;
    button.onShortcutMenu = [&menus] { ++menus; };
    button.mouseDown (pressOn (button, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (menus, 0);
    EXPECT_FALSE (button.shortcutClickActive);
}

TEST (ShortcutControls, AMenuClickInTheFieldKeepsItsTextAndCaret)
{
    ShortcutTextEditor field;
    field.setBounds (0, 0, 80, 26);
    field.setText ("1.5", false);
    // Between "1" and the point, away from both ends, so a caret that jumps to either is noticed.
    field.setCaretPosition (1);
    int menus = 0, focusCalls = 0;
    field.onShortcutMenu = [&menus] { ++menus; };
    field.onFocusGained = [&focusCalls] { ++focusCalls; };

    field.mouseDown (pressOn (field, juce::ModifierKeys::rightButtonModifier));
    field.mouseUp (pressOn (field, juce::ModifierKeys::rightButtonModifier));

    EXPECT_EQ (menus, 1);
    EXPECT_EQ (field.getText(), "1.5");
    EXPECT_EQ (field.getCaretPosition(), 1);

    field.focusGained (juce::Component::focusChangedDirectly);
    // Counted since the field was made, so it also shows that the menu click reported no focus of
    // its own.
    EXPECT_EQ (focusCalls, 1);
}
