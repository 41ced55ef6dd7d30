/*
 * Checks how a theme attachment keeps the running theme in step with the settings file and the
 * desktop's dark mode. Each test stores a selection or raw text in a scratch folder, creates the
 * attachment, which applies the stored theme at once, and then calls takeSharedTheme or
 * darkModeSettingChanged by hand. The current appearance id shows which theme is in force, and the
 * recolours counter shows whether a step really applied one.
 */
#include "io/ScratchFolder.h"
#include "kit/settings/SettingsStore.h"
#include "kit/theme/ThemeAttachment.h"
#include "kit/theme/ThemePickersOpen.h"
#include "ThemeTestSupport.h"

#include <gtest/gtest.h>

using namespace varnik;

namespace
{
    /** A window-less owner with an attachment on a scratch settings folder. */
    struct AttachmentFixture : ::testing::Test
    {
        SettingsStore store() const { return SettingsStore ("VARNIK/Cadrelle", scratch.base); }
        void writeFile (const juce::String& text) const { scratch.writeSettings ("VARNIK/Cadrelle", text); }

        std::unique_ptr<ThemeAttachment> attach()
        {
            auto attachment = std::make_unique<ThemeAttachment> (owner, "VARNIK/Cadrelle", scratch.base);
            // Hooked up after construction, so the theme applied by the constructor isn't counted
            // and each test starts from 0. The callback holds the fixture, which outlives the
            // attachments local to a test body.
            attachment->onThemeChanged = [this] { ++recolours; };
            return attachment;
        }

        const char* appearanceId() const { return theme::currentAppearance().id; }

        const ScratchFolder scratch;
        const ScopedTheme restore;
        juce::Component owner;
        int recolours = 0;
    };
}

TEST_F (AttachmentFixture, StartsFromTheStoredThemeAndColoursTheDefaultLookAndFeel)
{
    // A selection is a family index and a mode, where 0 is dark, 1 is light and 2 follows the
    // desktop. So { 6, 1 } gives solarized-light, and { 3, 0 } further down gives gruvbox-dark.
    ASSERT_TRUE (theme::saveSelection (store(), { 6, 1 }));
    const auto attachment = attach();

    EXPECT_STREQ (appearanceId(), "solarized-light");
    EXPECT_EQ (juce::Desktop::getInstance().getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
               theme::palette().base);
}

TEST_F (AttachmentFixture, TakesAnotherWritersThemeAtTheNextCheckOnly)
{
    const auto attachment = attach();
    ASSERT_STREQ (appearanceId(), "catppuccin-mocha");

    // Another instance stores Dracula light.
    ASSERT_TRUE (theme::saveSelection (store(), { 1, 1 }));
    attachment->takeSharedTheme();
    EXPECT_STREQ (appearanceId(), "alucard");
    EXPECT_EQ (recolours, 1);

    // A write that changed only the scale: the file is read again, nothing is applied.
    ASSERT_TRUE (store().setProperty ("ui", "scale", 1.5));
    attachment->takeSharedTheme();
    EXPECT_STREQ (appearanceId(), "alucard");
    EXPECT_EQ (recolours, 1);

    // While a picker is open its trial stays, whatever the file says.
    themePickersOpen() = 1;
    ASSERT_TRUE (theme::saveSelection (store(), { 3, 0 }));
    attachment->takeSharedTheme();
    EXPECT_STREQ (appearanceId(), "alucard");
    themePickersOpen() = 0;
    attachment->takeSharedTheme();
    EXPECT_STREQ (appearanceId(), "gruvbox-dark");
    EXPECT_EQ (recolours, 2);
}

TEST_F (AttachmentFixture, OwnChoiceIsNotAppliedTwice)
{
    const auto attachment = attach();

    ASSERT_TRUE (theme::saveSelection (store(), { 7, 1 }));
    // Applying directly already counts as one recolour. The check that follows finds the same
    // selection in the file and must not add a second.
    theme::apply ({ 7, 1 }, false);
    EXPECT_EQ (recolours, 1);

    attachment->takeSharedTheme();
    EXPECT_STREQ (appearanceId(), "tokyo-night-day");
    EXPECT_EQ (recolours, 1);
}

TEST_F (AttachmentFixture, AFileThatIsNoObjectChangesNothing)
{
    writeFile (R"({"ui": {"theme": "redmond", "themeMode": "light"}})");
    const auto attachment = attach();
    ASSERT_STREQ (appearanceId(), "redmond-light");

    for (const auto* text : { "[1, 2, 3]", "{\"ui\": {\"theme\": \"dra", "" })
    {
        writeFile (text);
        attachment->takeSharedTheme();
        EXPECT_STREQ (appearanceId(), "redmond-light") << text;
    }

    // A stored theme the catalogue lacks reads as the first family, dark.
    writeFile (R"({"ui": {"theme": "sepia", "themeMode": "sepia"}})");
    attachment->takeSharedTheme();
    EXPECT_STREQ (appearanceId(), "catppuccin-mocha");
    EXPECT_EQ (recolours, 1);
}

TEST_F (AttachmentFixture, SystemModeFollowsTheDesktop)
{
    // Set before the attachment exists, because its constructor already needs the desktop's state
    // to resolve mode 2.
    platform::setDesktopDarkModeOverride (true);
    ASSERT_TRUE (theme::saveSelection (store(), { 2, 2 }));
    const auto attachment = attach();
    EXPECT_STREQ (appearanceId(), "everforest-dark");

    platform::setDesktopDarkModeOverride (false);
    attachment->darkModeSettingChanged();
    EXPECT_STREQ (appearanceId(), "everforest-light");
    EXPECT_EQ (recolours, 1);

    // A fixed mode ignores the desktop.
    theme::apply ({ 2, 0 }, false);
    platform::setDesktopDarkModeOverride (true);
    // The desktop is reported dark and then light; if the fixed mode followed it, the second
    // report would switch to everforest-light and raise the count.
    attachment->darkModeSettingChanged();
    platform::setDesktopDarkModeOverride (false);
    attachment->darkModeSettingChanged();
    EXPECT_STREQ (appearanceId(), "everforest-dark");
    EXPECT_EQ (recolours, 2);
}
