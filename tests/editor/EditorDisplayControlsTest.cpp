/*
 * Checks the size, scale and display controls of the editor window, and what of them is saved.
 * Each test gets a settings store in its own app data folder, may write a scale before opening the
 * editor, and reads the store again after closing it. The window measures 600 by 860 at scale 1.0,
 * and the other sizes follow from that.
 */
#include "editor/CadrelleEditor.h"
#include "io/ScopedAppDataFolder.h"
#include "processor/CadrelleProcessor.h"

#include <gtest/gtest.h>

namespace
{
    using Rect = juce::Rectangle<int>;

    // Members are built in the order they are declared and destroyed in reverse, so appData must
    // stay first: the store and the processor then live entirely inside the temporary folder.
    class EditorDisplayControls : public ::testing::Test
    {
    protected:
        // The caller owns the editor. Held in a test's local variable, it is destroyed before the
        // fixture's processor, which it needs while it closes.
        std::unique_ptr<CadrelleEditor> openEditor()
        {
            return std::unique_ptr<CadrelleEditor> (dynamic_cast<CadrelleEditor*> (processor.createEditor()));
        }

        ScopedAppDataFolder appData;
        const varnik::SettingsStore store { "VARNIK/Cadrelle" };
        CadrelleProcessor processor;
    };
}

TEST_F (EditorDisplayControls, TheWindowOpensFittedWithTheDisplayControlsDockedInTheStatusRow)
{
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);

    // No display here, so the fit keeps the full size.
    EXPECT_EQ (editor->getBounds().getWidth(), 600);
    EXPECT_EQ (editor->getBounds().getHeight(), 860);
    auto& constrainer = *editor->getConstrainer();
    EXPECT_EQ (Rect (0, 0, constrainer.getMinimumWidth(), constrainer.getMinimumHeight()), Rect (0, 0, 300, 430));
    EXPECT_EQ (Rect (0, 0, constrainer.getMaximumWidth(), constrainer.getMaximumHeight()), Rect (0, 0, 1200, 1720));
    EXPECT_DOUBLE_EQ (constrainer.getFixedAspectRatio(), 600.0 / 860.0);

    auto& display = editor->getDisplayMenu();
    auto& themeButton = editor->getThemeButton();
    EXPECT_TRUE (display.compact);
    EXPECT_TRUE (display.isVisible());
    EXPECT_FALSE (editor->getEditorScaling().isVisible());
    EXPECT_FALSE (editor->getOpenGLRendering().isVisible());
    EXPECT_FALSE (editor->getThemeMenu().isVisible());
    EXPECT_EQ (themeButton.getParentComponent(), &editor->getContent());
    EXPECT_TRUE (themeButton.isVisible());

    // At scale 1.0 the status row is (22, 816, 556, 24), filled from its right end.
    EXPECT_EQ (display.getRight(), 578);
    // The row ends at 22 + 556 = 578, where the display menu's right edge sits. The theme button
    // follows to its left after a gap of 8.
    EXPECT_EQ (display.getY(), 816);
    EXPECT_EQ (display.getHeight(), 24);
    EXPECT_EQ (themeButton.getRight(), display.getX() - 8);
    EXPECT_EQ (themeButton.getY(), 816);
    EXPECT_EQ (editor->getResizeCorner().getBounds(), Rect (582, 842, 18, 18));
    EXPECT_FALSE (editor->getOpenGLRendering().isOpenGLEnabled()) << "no display, no OpenGL";

    // The window must be closed before the store is checked, because a changed scale is saved at
    // that point.
    editor.reset();
    EXPECT_FALSE (store.getSettingsFile().exists()) << "a fitted size and the start-up rendering are not stored";
}

TEST_F (EditorDisplayControls, AStoredScaleSizesTheWindowAndAHostResizeIsKeptWhenItCloses)
{
    // Stored before the editor is created, which opens at that scale: 600 x 1.5 = 900 and 860 x
    // 1.5 = 1290.
    ASSERT_TRUE (store.setProperty ("ui", "scale", 1.5));
    auto editor = openEditor();

    EXPECT_EQ (editor->getWidth(), 900);
    EXPECT_EQ (editor->getHeight(), 1290);
    EXPECT_EQ (editor->getContent().getTransform(), juce::AffineTransform::scale (1.5f));
    EXPECT_EQ (editor->getDisplayMenu().getY(), CadrelleEditor::contentBottomFor (1.5) - 26);

    // A host (or the corner) resizes the window: the scale follows the width.
    editor->setSize (1200, 1720);
    // The new width gives the scale, 1200 / 600 = 2.0. The resize corner stays 18 pixels wide in
    // the window instead of growing with the content.
    EXPECT_DOUBLE_EQ (editor->getEditorScaling().getScale(), 2.0);
    EXPECT_EQ (editor->getEditorScaling().getButtonText(), "UI 200%");
    EXPECT_EQ (editor->getResizeCorner().getBounds(), Rect (1182, 1702, 18, 18));

    editor.reset();
    EXPECT_DOUBLE_EQ ((double) store.getProperty ("ui", "scale"), 2.0) << "saved as the window closes";
}

TEST_F (EditorDisplayControls, TheContentLeavesRoomForTheResizeCornerAtEveryScale)
{
    struct Case
    {
        double scale;
        int bottom;
    };

    // The corner's 18 window pixels take up 18 / scale units of the content's 860. Scale 0.5 needs
    // 36 and leaves 824, and 0.75 needs 24 and leaves 836. At 2.0 the need is 9, and the expected
    // 850 leaves one unit more.
    const Case cases[] = { { 2.0, 850 }, { 1.0, 842 }, { 0.5, 824 }, { 0.75, 836 } };

    for (const auto& c : cases)
        EXPECT_EQ (CadrelleEditor::contentBottomFor (c.scale), c.bottom) << c.scale;
}
