/*
 * Checks the menu that gathers the UI size, theme and OpenGL controls: what it lists, how a chosen
 * id reaches the control behind it, and what it leaves behind when destroyed. The fixture builds
 * real controls around a plain component, and menu results are passed in directly, so no popup has
 * to open.
 */
#include "io/ScopedAppDataFolder.h"
#include "kit/display/DisplayMenu.h"

#include <gtest/gtest.h>

namespace
{
    struct MenuLine
    {
        int id;
        juce::String text;
        bool header, separator, ticked;
    };

    std::vector<MenuLine> linesOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuLine> lines;
        // The iterator stays on the top level by default, so items of a submenu would not be
        // listed.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            lines.push_back ({ item.itemID, item.text, item.isSectionHeader, item.isSeparator, item.isTicked });
        }
        return lines;
    }

    /** The editor's display controls on a plain component, with no display known. */
    class DisplayMenuTest : public ::testing::Test
    {
    protected:
        DisplayMenuTest()
        {
            // Set before initialise, which picks the first size from the layout; with no display
            // that is 100%.
            scaling.setDisplayLayoutSource ([] { return varnik::DisplayLayout {}; });
            scaling.initialise();
        }

        // Declared first, so the folder is in place before the controls below are built and
        // outlasts them.
        ScopedAppDataFolder appData;
        juce::Component editor;
        juce::ComponentBoundsConstrainer constrainer;
        varnik::EditorScaling scaling { editor, constrainer, "VARNIK/Cadrelle", {} };
        varnik::OpenGLRendering openGL { editor, "VARNIK/Cadrelle" };
        varnik::ThemeMenu themeMenu { "VARNIK/Cadrelle" };
    };
}

TEST_F (DisplayMenuTest, OffersTheSizesAndOpenGLOnlyWhenItHasASwitch)
{
    varnik::DisplayMenu withOpenGL (scaling, themeMenu, &openGL);
    varnik::DisplayMenu withoutOpenGL (scaling, themeMenu, nullptr);

    const auto full = linesOf (withOpenGL.buildMenu());
    // A heading, the sizes at 1 to 8, a separator and the OpenGL item. Size ids are 1000 plus the
    // percentage, so 1075 is 75%.
    ASSERT_EQ (full.size(), 11u);
    EXPECT_TRUE (full[0].header);
    EXPECT_EQ (full[0].text, "UI size");
    EXPECT_EQ (full[1].id, 1075);
    EXPECT_EQ (full[3].id, 1100);
    EXPECT_TRUE (full[3].ticked) << "the size in use";
    EXPECT_EQ (full[8].id, 1200);
    EXPECT_TRUE (full[9].separator);
    EXPECT_EQ (full[10].id, varnik::DisplayMenu::openGLItemId);
    EXPECT_EQ (full[10].text, "OpenGL rendering");
    EXPECT_EQ (full[10].ticked, openGL.isOpenGLEnabled());

    const auto sizesOnly = linesOf (withoutOpenGL.buildMenu());
    // The separator goes together with the OpenGL item: 11 - 2 = 9.
    ASSERT_EQ (sizesOnly.size(), 9u);
    for (const auto& line : sizesOnly)
        EXPECT_FALSE (line.separator);
}

TEST_F (DisplayMenuTest, AChosenItemReachesItsControlAndADismissedMenuChangesNothing)
{
    const varnik::SettingsStore store ("VARNIK/Cadrelle");
    varnik::DisplayMenu menu (scaling, themeMenu, &openGL);

    menu.handleMenuResult (1125);
    // 125% of the base width of 600.
    EXPECT_EQ (editor.getWidth(), 750);
    EXPECT_EQ (scaling.getButtonText(), "UI 125%");

    // PopupMenu reports 0 when it is dismissed without a choice.
    menu.handleMenuResult (0);
    EXPECT_EQ (editor.getWidth(), 750);
    EXPECT_FALSE (menu.isMenuOpen());

    // Off (no display here), so the item asks for on and the choice is stored.
    menu.handleMenuResult (varnik::DisplayMenu::openGLItemId);
    EXPECT_EQ (store.getProperty ("ui", "openGL"), juce::var (true));
}

TEST_F (DisplayMenuTest, TheThemeButtonLeavesTheOwnersComponentWithTheMenu)
{
    juce::Component canvas;
    auto menu = std::make_unique<varnik::DisplayMenu> (scaling, themeMenu, &openGL);
    canvas.addAndMakeVisible (*menu);
    // The button sits beside the menu on the canvas, not inside it, so removing the menu alone
    // would leave one child behind.
    canvas.addAndMakeVisible (menu->themeButton);

    menu.reset();

    EXPECT_EQ (canvas.getNumChildComponents(), 0);
}
