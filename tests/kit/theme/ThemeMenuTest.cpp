/*
 * Exercises the theme menu without showing it: the menu is built and its items are read, results
 * go straight to handleMenuResult, and the look-and-feel draws into an image. Each test starts on
 * the first family in dark mode, with a scratch folder from the shared fixture. Item ids carry the
 * choice: 1 to 3 are the modes, and 100 plus the family index is a family.
 */
#include "ThemeControlsFixture.h"

using namespace varnik;

using ThemeMenuFixture = ThemeControlsFixture;

TEST_F (ThemeMenuFixture, ItemsIdsTicksAndTheCompactForm)
{
    // Family 5 in light mode, so the ticks must be on id 2 and id 105 in both forms.
    theme::apply ({ 5, 1 }, false);

    for (const auto form : { ThemeMenu::MenuForm::oneColumn, ThemeMenu::MenuForm::compact })
    {
        const auto compact = form == ThemeMenu::MenuForm::compact;
        std::vector<std::tuple<int, juce::String, bool>> items;
        int separators = 0;
        int breakAfter = -1;

        const auto popup = menu.createMenu (form);

        for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
        {
            const auto& item = it.getItem();

            if (item.isSeparator)
                ++separators;
            else
                items.emplace_back (item.itemID, item.text, item.isTicked);

            if (item.shouldBreakAfter)
                breakAfter = item.itemID;
        }

        ASSERT_EQ (items.size(), 13u);
        EXPECT_EQ (items[0], std::make_tuple (1, juce::String ("Dark"), false));
        EXPECT_EQ (items[1], std::make_tuple (2, juce::String ("Light"), true));
        EXPECT_EQ (items[2], std::make_tuple (3, juce::String ("Follow system"), false));
        EXPECT_EQ (items[3], std::make_tuple (100, juce::String ("Catppuccin"), false));
        EXPECT_EQ (items[8], std::make_tuple (105, juce::String::fromUTF8 ("Ros\xc3\xa9 Pine"), true));
        EXPECT_EQ (items[12], std::make_tuple (109, juce::String ("Redmond"), false));
        // The compact form has a column break after the last mode, id 3, in place of the
        // separator.
        EXPECT_EQ (separators, compact ? 0 : 1);
        EXPECT_EQ (breakAfter, compact ? 3 : -1);
    }

    // The compact menu's tallest column is the families' column alone.
    ThemeMenuLookAndFeel lookAndFeel;
    const auto options = juce::PopupMenu::Options().withStandardItemHeight (24);
    // The menu height includes a border above and below; it is taken off so that only the rows are
    // compared.
    const auto border = 2 * lookAndFeel.getPopupMenuBorderSize();
    const auto full = lookAndFeel.menuHeight (menu.createMenu (ThemeMenu::MenuForm::oneColumn), options) - border;
    const auto compact = lookAndFeel.menuHeight (menu.createMenu (ThemeMenu::MenuForm::compact), options) - border;
    EXPECT_EQ (compact, 10 * 24);
    EXPECT_GT (full, 13 * 24) << "with its separator";
}

TEST_F (ThemeMenuFixture, ATickedChoiceWritesNothingButChooseAlwaysWrites)
{
    const auto settings = storeOf (ownFolder).getSettingsFile();
    CountingThemeListener listener;

    menu.handleMenuResult (100);
    menu.handleMenuResult (1);
    menu.handleMenuResult (0);
    menu.handleMenuResult (57);
    EXPECT_FALSE (settings.exists()) << "the ticked family, the ticked mode, a dismissal and an unknown id";
    EXPECT_FALSE (menu.isMenuOpen());

    menu.handleMenuResult (102);
    EXPECT_EQ (storedTheme (ownFolder), "everforest/dark");
    EXPECT_EQ (menu.getButtonText(), "Everforest Dark");
    EXPECT_EQ (listener.calls, 1);

    // "Follow system" while the desktop is dark: stored, but the appearance stays.
    platform::setDesktopDarkModeOverride (true);
    menu.handleMenuResult (3);
    EXPECT_EQ (storedTheme (ownFolder), "everforest/system");
    // Mode 2 on a dark desktop resolves to appearance 4, the one already in force, so the
    // listener's count stays at 1.
    EXPECT_EQ (listener.calls, 1);

    // With the file gone, the text read below can only come from a new write.
    settings.deleteFile();
    menu.choose (theme::detail::state().selection);
    EXPECT_EQ (storedTheme (ownFolder), "everforest/system") << "choose writes even the current selection";
}

TEST_F (ThemeMenuFixture, SwatchesFollowTheModeAndMatchOnlyExactNames)
{
    ThemeMenuLookAndFeel lookAndFeel;
    const juce::PopupMenu::Options options;
    const auto draculaSwatchBase = [&]
    {
        juce::Image image (juce::Image::ARGB, 300, 24, true);
        juce::Graphics g (image);
        juce::PopupMenu::Item item ("Dracula");
        item.itemID = 101;
        lookAndFeel.drawPopupMenuItemWithOptions (g, { 0, 0, 300, 24 }, false, item, options);
        return image.getPixelAt (300 - 58 + 4, 12);
    };

    menu.setLookAndFeel (&lookAndFeel);

    for (const auto& [mode, expected] : { std::pair { 0, 0xff282a36u }, std::pair { 1, 0xfff7f4e6u } })
    {
        // Family 0 is in force while another family's swatch is sampled, so only the mode can
        // change the colour between the two passes.
        theme::apply ({ 0, mode }, false);
        lookAndFeel.configure (menu);
        EXPECT_EQ (draculaSwatchBase(), juce::Colour (expected)) << "mode " << mode;
    }

    // The look-and-feel is a local and the menu belongs to the fixture, which outlives it, so the
    // pointer is cleared before the local is destroyed.
    menu.setLookAndFeel (nullptr);

    // The width with options less the plain item width leaves just what the swatch adds.
    const auto widthOf = [&] (const juce::String& text, bool separator)
    {
        int width = 0, height = 0;
        lookAndFeel.getIdealPopupMenuItemSizeWithOptions (text, separator, 24, width, height, options);
        int itemWidth = 0, itemHeight = 0;
        lookAndFeel.getIdealPopupMenuItemSize (text, separator, 24, itemWidth, itemHeight);
        return width - itemWidth;
    };

    EXPECT_EQ (widthOf (juce::String::fromUTF8 ("Ros\xc3\xa9 Pine"), false), ThemeMenuLookAndFeel::swatchWidth);
    EXPECT_EQ (widthOf ("Rose Pine", false), 0);
    EXPECT_EQ (widthOf ("UI size", false), 0);
}
