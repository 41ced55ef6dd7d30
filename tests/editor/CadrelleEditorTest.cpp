/*
 * Opens real editors and checks where the canvas places its controls at a given window size, and
 * which theme is current before, during and after the picker is open. Each test first sets up the
 * scoped folder, the theme guard and the stored settings, then creates the processor and last the
 * editor. As locals they are destroyed the other way round, so the editor goes before its
 * processor.
 */
#include "editor/CadrelleEditor.h"
#include "io/ScopedAppDataFolder.h"
#include "io/WelcomeSeen.h"
#include "kit/theme/ThemePickersOpen.h"
#include "kit/theme/ThemeTestSupport.h"
#include "processor/CadrelleProcessor.h"

#include <gtest/gtest.h>

namespace
{
    // Takes ownership of the created editor. If the processor returned another type, the cast
    // would give an empty pointer.
    std::unique_ptr<CadrelleEditor> openEditor (CadrelleProcessor& processor)
    {
        return std::unique_ptr<CadrelleEditor> (dynamic_cast<CadrelleEditor*> (processor.createEditor()));
    }
}

TEST (CadrelleEditor, LaysTheKitControlsOnTheScaledCanvas)
{
    const ScopedAppDataFolder appData;
    const ScopedTheme restore;
    storeWelcomeAsSeen();
    CadrelleProcessor processor;
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);

    // The canvas keeps its own 600 by 860 units and is scaled to the window: 900 / 600 and 1290 /
    // 860 both give 1.5.
    editor->setSize (900, 1290);
    auto& content = editor->getContent();
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 600, 860));
    EXPECT_EQ (content.getTransform(), juce::AffineTransform::scale (1.5f));

    const auto title = editor->getBrandTitle().getBounds();
    EXPECT_EQ (title.getPosition(), juce::Point<int> (10, 12));
    EXPECT_EQ (title.getHeight(), 30);
    // The title takes its natural width up to 210, plus 2.
    EXPECT_EQ (title.getWidth(), juce::jmin (varnik::BrandTitle::naturalWidth ("Cadrelle", 30.0f), 210) + 2);

    // Docked left of the display menu, which takes the right end of the status row.
    const auto button = editor->getThemeButton().getBounds();
    EXPECT_EQ (button.getRight(), editor->getDisplayMenu().getX() - 8);
    EXPECT_EQ (button.getY(), CadrelleEditor::contentBottomFor (1.5) - 26);
    EXPECT_EQ (button.getHeight(), 24);
    EXPECT_EQ (editor->getThemeButton().getParentComponent(), &content);

    EXPECT_FALSE (editor->getThemeMenu().isVisible());
    EXPECT_EQ (editor->getThemeMenu().getSettingsFolder(), "VARNIK/Cadrelle");
    EXPECT_NE (varnik::PopupMenuPlacement::findHost (editor->getThemeButton()), nullptr);
}

TEST (CadrelleEditor, ClosingWithThePickerOpenGoesBackToTheStoredTheme)
{
    const ScopedAppDataFolder appData;
    const ScopedTheme restore;
    // The selection is stored before the window exists, because the window takes its theme when it
    // opens.
    ASSERT_TRUE (varnik::theme::saveSelection (varnik::SettingsStore ("VARNIK/Cadrelle"), { 7, 0 }));
    storeWelcomeAsSeen();

    CadrelleProcessor processor;
    auto editor = openEditor (processor);
    EXPECT_STREQ (varnik::theme::currentAppearance().id, "tokyo-night-night") << "the window starts in the stored theme";

    editor->getThemeButton().showPicker();
    auto* picker = editor->getThemeButton().getPicker();
    ASSERT_NE (picker, nullptr);
    EXPECT_EQ (picker->getParentComponent(), &editor->getContent());
    // Moving the highlight changes the current theme at once but saves nothing, which is why
    // closing can go back to selection 7.
    picker->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_STREQ (varnik::theme::currentAppearance().id, "cupertino-dark");

    editor.reset();
    EXPECT_STREQ (varnik::theme::currentAppearance().id, "tokyo-night-night");
    EXPECT_EQ (varnik::themePickersOpen(), 0);
    EXPECT_EQ (varnik::theme::loadSelection (varnik::SettingsStore ("VARNIK/Cadrelle")), (varnik::theme::Selection { 7, 0 }));
}
