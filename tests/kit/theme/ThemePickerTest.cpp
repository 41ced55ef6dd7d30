/*
 * Drives the picker through key presses, button callbacks and a mouse event, without a window. A
 * new trial is applied to the running theme at once and, while sharing is on, written to the other
 * installed products; the own settings are written only when the trial is kept. Closing without
 * keeping it, or destroying the picker, takes the trial back here and in the products that still
 * hold it. The tests follow this through the stores and the values passed to onClose.
 */
#include "TestWaits.h"
#include "ThemeControlsFixture.h"
#include "kit/theme/ThemePicker.h"

using namespace varnik;

namespace
{
    struct ThemePickerFixture : ThemeControlsFixture
    {
        std::unique_ptr<ThemePicker> openPicker()
        {
            auto picker = std::make_unique<ThemePicker> (menu, findThemeSharingTargets (menu));
            // Margins of 8 left and right and a gap of 12 between the columns make the 28. The
            // height is ten rows of 24 with 8 above and below.
            picker->setBounds (0, 0, ThemePicker::familyColumnWidth (24) + ThemePicker::modeColumnWidth (24) + 28, 256);
            picker->onClose = [this] (bool kept) { closes.push_back (kept); };
            return picker;
        }

        // One entry for each onClose call, true if the theme was kept, so the size shows how often
        // the picker closed.
        std::vector<bool> closes;
    };

    bool press (ThemePicker& picker, int keyCode, juce::ModifierKeys modifiers = {})
    {
        return picker.keyPressed (juce::KeyPress (keyCode, modifiers, 0));
    }
}

TEST_F (ThemePickerFixture, KeysTryThemesAround)
{
    const struct
    {
        // A selection is a family index and a mode: 0 dark, 1 light, 2 system. Both wrap, so down
        // from family 9 gives 0 and left from mode 0 gives 2. With shift or alt held, the key is
        // declined and the trial stays.
        theme::Selection start;
        int key;
        juce::ModifierKeys modifiers;
        bool used;
        theme::Selection expected;
    } cases[] = {
        { { 9, 0 }, juce::KeyPress::downKey, {}, true, { 0, 0 } },
        { { 0, 0 }, juce::KeyPress::upKey, {}, true, { 9, 0 } },
        { { 4, 1 }, juce::KeyPress::downKey, {}, true, { 5, 1 } },
        { { 3, 2 }, juce::KeyPress::rightKey, {}, true, { 3, 0 } },
        { { 3, 0 }, juce::KeyPress::leftKey, {}, true, { 3, 2 } },
        { { 3, 1 }, juce::KeyPress::leftKey, {}, true, { 3, 0 } },
        { { 6, 0 }, juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, false, { 6, 0 } },
        { { 6, 0 }, juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, false, { 6, 0 } },
        { { 6, 0 }, juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier, false, { 6, 0 } },
        { { 6, 0 }, 'a', {}, false, { 6, 0 } },
    };

    for (const auto& c : cases)
    {
        // The picker takes its first trial from the current selection, so the start has to be
        // applied before it opens.
        theme::apply (c.start, false);
        const auto picker = openPicker();
        EXPECT_EQ (press (*picker, c.key, c.modifiers), c.used) << juce::KeyPress (c.key, c.modifiers, 0).getTextDescription();
        EXPECT_EQ (picker->getTrial(), c.expected) << juce::KeyPress (c.key, c.modifiers, 0).getTextDescription();
        EXPECT_EQ (theme::detail::state().selection, c.expected) << "a trial is applied at once";
        EXPECT_TRUE (closes.empty());
    }

    EXPECT_FALSE (storeOf (ownFolder).getSettingsFile().exists()) << "trials save nothing";
}

TEST_F (ThemePickerFixture, RowsAndTheGapsBetweenThem)
{
    const auto picker = openPicker();
    const auto familyWidth = ThemePicker::familyColumnWidth (24);
    const auto modeX = 8 + familyWidth + 12;

    const struct
    {
        // The points lie on both sides of the edges. Ten families of 24 from y = 8 end at 247, so
        // 248 belongs to no row, which an empty Row stands for.
        juce::Point<int> at;
        ThemePicker::Row expected;
    } cases[] = {
        { { 8, 8 }, { false, 0 } },
        { { 4, 20 }, {} },
        { { 8 + familyWidth - 1, 8 + 9 * 24 + 23 }, { false, 9 } },
        { { 20, 8 + 10 * 24 }, {} },
        { { 8 + familyWidth, 30 }, {} },
        { { modeX - 1, 30 }, {} },
        { { modeX, 8 + 2 * 24 }, { true, 2 } },
        { { modeX + 10, 8 + 3 * 24 }, {} },
        { { picker->getWidth() - 9, 8 }, { true, 0 } },
        { { picker->getWidth() - 8, 8 }, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (picker->rowAt (c.at), c.expected) << c.at.toString();

    const juce::MouseEvent inTheGap (juce::Desktop::getInstance().getMainMouseSource(), juce::Point<float> ((float) modeX - 3.0f, 30.0f), {},
                                     0.0f, 0.0f, 0.0f, 0.0f, 0.0f, picker.get(), picker.get(), juce::Time(), {}, juce::Time(), 1, false);
    picker->mouseDown (inTheGap);
    EXPECT_EQ (picker->getTrial(), theme::Selection {});
}

TEST_F (ThemePickerFixture, ApplyThenEscapeKeepsAndClosesOnce)
{
    auto picker = openPicker();
    press (*picker, juce::KeyPress::downKey);
    press (*picker, juce::KeyPress::rightKey);

    picker->getApplyButton().triggerClick();
    // triggerClick only posts the click, so without this call Escape would arrive before Apply.
    TestWaits::runPostedMessages();
    EXPECT_TRUE (press (*picker, juce::KeyPress::escapeKey));
    picker->getCancelButton().onClick();

    EXPECT_EQ (closes, std::vector<bool> { true });
    // The family id is stored, not the appearance id: family 1 in light mode is dracula here and
    // alucard below.
    EXPECT_EQ (storedTheme (ownFolder), "dracula/light");
    picker.reset();
    EXPECT_STREQ (theme::currentAppearance().id, "alucard") << "a finished picker leaves the kept theme";
}

TEST_F (ThemePickerFixture, AnUnfinishedPickerRevertsAndTheCountReturns)
{
    const auto before = themePickersOpen();
    theme::apply ({ 6, 1 }, false);

    {
        auto first = openPicker();
        auto second = openPicker();
        EXPECT_EQ (themePickersOpen(), before + 2);
        // Up moves to family 5 and keeps the light mode. Leaving the block destroys the second
        // picker and then the first; both opened on { 6, 1 }, so that selection must be in force
        // again.
        press (*first, juce::KeyPress::upKey);
        EXPECT_STREQ (theme::currentAppearance().id, "rose-pine-dawn");
    }

    EXPECT_EQ (themePickersOpen(), before);
    EXPECT_STREQ (theme::currentAppearance().id, "solarized-light");
    EXPECT_TRUE (closes.empty()) << "destruction calls no onClose";
    EXPECT_FALSE (storeOf (ownFolder).getSettingsFile().exists());
}

TEST_F (ThemePickerFixture, SharingTargetsAreInstalledProductsWithTheSameSuffix)
{
    const auto targetsFor = [this] (const juce::String& folder)
    {
        juce::StringArray found;

        for (const auto& target : findThemeSharingTargets (ThemeMenu (folder, scratch.base)))
            found.add (target.folder + "=" + target.name);

        return found.joinIntoString (", ");
    };

    EXPECT_EQ (targetsFor (ownFolder), "") << "no other product installed";

    // The products are installed in another order than the one expected below, so the result
    // cannot simply follow installation.
    installProduct ("VARNIK/Melvar");
    installProduct ("VARNIK/Korvu");
    installProduct ("VARNIK/ZemixP/Beta");
    installProduct ("VARNIK/Cadrelle");

    // The Beta folder brings its parent "VARNIK/ZemixP" with it.
    EXPECT_EQ (targetsFor (ownFolder), "VARNIK/Korvu=Korvu, VARNIK/ZemixP=Zemix-P, VARNIK/Melvar=Melvar");
    // A Beta folder is matched only with other Beta folders, though plain product folders are
    // there too.
    EXPECT_EQ (targetsFor ("VARNIK/Cadrelle/Beta"), "VARNIK/ZemixP/Beta=Zemix-P");
    EXPECT_EQ (targetsFor ("VARNIK/Korvu"), "VARNIK/Cadrelle=Cadrelle, VARNIK/ZemixP=Zemix-P, VARNIK/Melvar=Melvar");
    EXPECT_EQ (targetsFor ("VARNIK/Unknown"), "");
    EXPECT_EQ (targetsFor ("VARNIK/Cadrelle2"), "") << "a prefix is not a product";
}

TEST_F (ThemePickerFixture, TrialsAreSharedOnceAndTakenBackOnce)
{
    installProduct ("VARNIK/Korvu");
    installProduct ("VARNIK/Melvar");
    storeOf ("VARNIK/Korvu").setProperty ("ui", "scale", 1.5);
    // Family 7 in light mode is what must come back when sharing is switched off.
    ASSERT_TRUE (theme::saveSelection (storeOf ("VARNIK/Korvu"), { 7, 1 }));

    auto picker = openPicker();
    ASSERT_TRUE (picker->getShareToggle().isVisible());
    ASSERT_TRUE (picker->getShareToggle().getToggleState());

    press (*picker, juce::KeyPress::downKey, {});
    press (*picker, juce::KeyPress::downKey, {});
    press (*picker, juce::KeyPress::downKey, {});
    EXPECT_EQ (storedTheme ("VARNIK/Korvu"), "gruvbox/dark");
    EXPECT_EQ (storedTheme ("VARNIK/Melvar"), "gruvbox/dark");
    EXPECT_EQ (storeOf ("VARNIK/Korvu").getDoubleProperty ("ui", "scale", 0.0), 1.5) << "other keys stay";
    EXPECT_FALSE (storeOf (ownFolder).getSettingsFile().exists()) << "sharing never writes the own file";

    // The same trial again writes nothing.
    markUntouched ("VARNIK/Melvar");
    picker->shareTrial();
    EXPECT_TRUE (untouched ("VARNIK/Melvar"));
    // Puts the shared trial back in place of the marker. The marker would pass for the product's
    // own choice, and taking the trial back would leave it alone.
    storeOf ("VARNIK/Melvar").getSettingsFile().deleteFile();
    ASSERT_TRUE (theme::saveSelection (storeOf ("VARNIK/Melvar"), { 3, 0 }));

    // Switching sharing off takes the trial back at once; Cancel writes nothing more.
    picker->getShareToggle().setToggleState (false, juce::dontSendNotification);
    // dontSendNotification changes the toggle silently, so its callback is called by hand.
    picker->getShareToggle().onClick();
    EXPECT_EQ (storedTheme ("VARNIK/Korvu"), "tokyo-night/light");
    EXPECT_EQ (storedTheme ("VARNIK/Melvar"), "catppuccin/dark") << "Melvar had no settings: the defaults are written";

    markUntouched ("VARNIK/Korvu");
    picker->getCancelButton().onClick();
    EXPECT_TRUE (untouched ("VARNIK/Korvu"));
    EXPECT_EQ (closes, std::vector<bool> { false });
}

TEST_F (ThemePickerFixture, KeptThemesStayWithTheOthersAndOwnChoicesAreNeverOverwritten)
{
    installProduct ("VARNIK/Korvu");
    installProduct ("VARNIK/Melvar");
    ASSERT_TRUE (theme::saveSelection (storeOf ("VARNIK/Korvu"), { 2, 0 }));

    {
        auto picker = openPicker();
        // Up from family 0 wraps to 9, and Return keeps it, so the end of the block takes nothing
        // back.
        press (*picker, juce::KeyPress::upKey);
        press (*picker, juce::KeyPress::returnKey);
    }

    EXPECT_EQ (storedTheme ("VARNIK/Korvu"), "redmond/dark");
    EXPECT_EQ (storedTheme (ownFolder), "redmond/dark");

    // Melvar chooses its own theme while a trial is shared: Cancel leaves that choice alone.
    auto picker = openPicker();
    // This picker starts from the kept { 9, 0 } and shares { 9, 1 } with both products.
    press (*picker, juce::KeyPress::rightKey);
    ASSERT_TRUE (theme::saveSelection (storeOf ("VARNIK/Melvar"), { 1, 0 }));
    picker.reset();

    EXPECT_EQ (storedTheme ("VARNIK/Melvar"), "dracula/dark");
    // The value that comes back is the one this second picker found, not the family 2 stored at
    // the start.
    EXPECT_EQ (storedTheme ("VARNIK/Korvu"), "redmond/dark") << "still holding the shared trial, so restored";
}
