/*
 * Runs the project library in a real editor window, on a project folder filled afresh for each
 * window. A test opens the panel through the header button, acts by clicks and keys, then compares
 * what the panel shows with the files on disk and, after a load, with the processor's section
 * chain. Files must be in the folder before the panel opens, because its rows are expected to
 * include them. Deleting, or saving over an existing project, takes two steps: the button asks,
 * and Return confirms.
 */
#include "EditorWindow.h"
#include "editor/EditorProbe.h"
#include "kit/theme/ThemeTestSupport.h"
#include "panels/ProjectFiles.h"
#include "state/SectionChainNames.h"

#include <gtest/gtest.h>

// The project library under the X server's own pointer and keyboard, on the four example
// projects: saved by a typed name and Return, picked and deleted by clicks and Return, loaded,
// closed by Escape, a name or a description too long to show whole saved again whole, also after
// it was cut, pasted or typed over and the edit undone, and its colours under catppuccin mocha.

namespace
{
    // Made before main, so before JUCE's message loop looks the atoms up (tests/TestMain.cpp).
    const CadrelleHost::WindowManagerAtoms windowManagerAtoms;

    // A point in the editor content's own coordinates; it has to follow the button if the header's
    // layout changes.
    constexpr juce::Point<int> projectsButtonCentre { 437, 27 };

    // Members are built in the order they are declared: the theme before the editor that is drawn
    // with it, then the probe on that editor, then the panel reached through the probe.
    struct LibraryWindow
    {
        LibraryWindow()
        {
            const auto folder = probe.projectDirectory();
            folder.createDirectory();

            for (const auto& file : getSortedProjectFiles (juce::File (CADRELLE_EXAMPLE_PROJECTS)))
                file.copyFileTo (folder.getChildFile (file.getFileName()));
        }

        // A failed ASSERT leaves only this function, so a test that goes on to index the rows
        // wraps the call in ASSERT_NO_FATAL_FAILURE.
        void openLibrary()
        {
            open.clickAtPoint (open.editor->getContent(), projectsButtonCentre);
            ASSERT_TRUE (EditorWindow::waitUntil ([this] { return library.isShowing(); }));
        }

        juce::StringArray rows() const
        {
            juce::StringArray names;
            for (auto* row : library.projectButtons)
                names.add (row->getButtonText());
            return names;
        }

        /** The picture's pixel at a point of the 600 x 860 canvas. */
        juce::Colour pixelAt (const juce::Image& image, juce::Point<int> onCanvas) const
        {
            // The capture is indexed in the editor's coordinates, so a canvas point is converted
            // first; without that, any scale or offset of the content would pick the wrong pixel.
            const auto inEditor = open.editor->getLocalPoint (&open.editor->getContent(), onCanvas);
            return image.getPixelAt (inEditor.x, inEditor.y);
        }

        const ScopedTheme theme { ScopedTheme::selectionOf ("catppuccin-mocha") };
        EditorWindow open;
        CadrelleEditorProbe probe { *open.editor };
        ProjectLibraryOverlay& library = probe.projectLibrary();
    };
}

TEST (ProjectLibraryWindow, ATypedNameAndReturnSaveAndSelectTheProject)
{
    LibraryWindow window;
    window.openLibrary();
    // Focus arrives through the X server after the panel shows; keys typed earlier could go
    // elsewhere.
    ASSERT_TRUE (EditorWindow::waitUntil ([&window] { return window.library.nameEditor.hasKeyboardFocus (false); }));

    window.open.type ("Live Set");
    window.open.pressKey ("Return");

    EXPECT_TRUE (window.probe.projectDirectory().getChildFile ("Live Set.json").existsAsFile());
    EXPECT_EQ (window.rows().joinIntoString ("|"), "Glass Harbour|Live Set|Night Drive|Sunday Hymn|Tape Loop Study");
    // The list is sorted, so the new project lands between Glass Harbour and Night Drive, at index
    // 1, and the selection has to follow it there.
    EXPECT_EQ (window.library.selectedIndex, 1);
    EXPECT_EQ (window.library.messageLabel.getText(), "Saved: Live Set");
    EXPECT_EQ (window.probe.statusLabel().getText(), "Status: Project saved - Live Set");
}

TEST (ProjectLibraryWindow, ARowDeleteAndReturnRemoveTheProject)
{
    LibraryWindow window;
    ASSERT_NO_FATAL_FAILURE (window.openLibrary());
    ASSERT_GT (window.library.projectButtons.size(), 1);

    window.open.clickAt (*window.library.projectButtons[1]);
    EXPECT_EQ (window.library.nameEditor.getText(), "Night Drive");

    window.open.clickAt (window.library.deleteButton);
    // Delete by itself removes nothing yet; the Return below answers this question.
    ASSERT_TRUE (window.library.confirmationVisible);
    EXPECT_TRUE (window.library.confirmButton.isShowing());

    window.open.pressKey ("Return");

    EXPECT_FALSE (window.probe.projectDirectory().getChildFile ("Night Drive.json").exists());
    EXPECT_EQ (window.rows().joinIntoString ("|"), "Glass Harbour|Sunday Hymn|Tape Loop Study");
    // -1 means no row is selected; keeping 1 would now point at Sunday Hymn, which moved up into
    // the gap.
    EXPECT_EQ (window.library.selectedIndex, -1);
    EXPECT_EQ (window.library.messageLabel.getText(), "Deleted: Night Drive");
}

TEST (ProjectLibraryWindow, ARowAndLoadReplaceTheSongAndEscapeInAFieldCloses)
{
    LibraryWindow window;
    ASSERT_NO_FATAL_FAILURE (window.openLibrary());
    ASSERT_GT (window.library.projectButtons.size(), 3);

    // Row 3 is Tape Loop Study, whose song has the single section "Loop".
    window.open.clickAt (*window.library.projectButtons[3]);
    window.open.clickAt (window.library.loadButton);

    EXPECT_FALSE (window.library.isVisible());
    EXPECT_EQ (namesOf (window.open.processor.getSectionChain()).joinIntoString ("|"), "Loop");
    EXPECT_EQ (window.probe.statusLabel().getText(), "Status: Project loaded - Tape Loop Study");

    window.openLibrary();
    EXPECT_EQ (window.library.selectedIndex, 3) << "the loaded project is selected";
    // Puts the focus in a text field, which gets the key first, so this shows that Escape still
    // reaches the panel from there.
    window.open.clickAt (window.library.descriptionEditor);
    window.open.pressKey ("Escape");
    EXPECT_FALSE (window.library.isVisible());
}

TEST (ProjectLibraryWindow, ALongNameOrDescriptionShowsItsStartRefusesAKeyAndIsSavedWhole)
{
    // The long examples lie in folders beside the four projects, so the fixture doesn't copy them
    // and each round adds its own.
    const auto examples = juce::File (CADRELLE_EXAMPLE_PROJECTS).getParentDirectory();

    const struct
    {
        const char* example;
        // Each case pairs the box under test with the function that reads the same text from the
        // file, so one loop body serves both.
        varnik::AnyLengthTextBox ProjectLibraryOverlay::*field;
        juce::String (*wholeText) (const juce::File&);
    } cases[] {
        { "long-description/Pasted Chart.json", &ProjectLibraryOverlay::descriptionEditor, getProjectDescription },
        { "long-name/Set List.json", &ProjectLibraryOverlay::nameEditor, getProjectDisplayName },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.example);
        LibraryWindow window;
        const auto example = examples.getChildFile (c.example);
        const auto file = window.probe.projectDirectory().getChildFile (example.getFileName());
        ASSERT_TRUE (example.copyFileTo (file));
        const auto text = c.wholeText (file);
        // Guards the example itself: with a short text the box would show everything and the
        // checks below would prove nothing.
        ASSERT_GE (text.length(), 100'000);
        const auto name = getProjectDisplayName (file);
        auto& box = window.library.*c.field;

        ASSERT_NO_FATAL_FAILURE (window.openLibrary());
        // In both cases the added project sorts third, which is why row 2 is clicked next.
        ASSERT_EQ (window.rows().joinIntoString ("|"), "Glass Harbour|Night Drive|" + ProjectLibraryOverlay::shownName (name) + "|Sunday Hymn|Tape Loop Study");
        window.open.clickAt (*window.library.projectButtons[2]);
        EXPECT_TRUE (box.showsStartOnly());

        window.open.clickAt (box);
        window.open.type ("x");
        EXPECT_EQ (window.library.messageLabel.getText(), "Too long to edit; only its start shows. Save keeps it all.");

        window.open.clickAt (window.library.saveButton);
        ASSERT_TRUE (window.library.confirmationVisible);
        window.open.pressKey ("Return");
        EXPECT_EQ (window.library.messageLabel.getText(), "Overwritten: " + ProjectLibraryOverlay::shownName (name));
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, 100,000 characters
        // or more each, on a failure.
        EXPECT_TRUE (c.wholeText (file) == text) << "all of it, not what showed of it";
    }
}

TEST (ProjectLibraryWindow, ALongDescriptionCutAndUndoneOrPastedBackOrTypedOverAndUndoneIsSavedWhole)
{
    const auto example = juce::File (CADRELLE_EXAMPLE_PROJECTS).getParentDirectory().getChildFile ("long-description/Pasted Chart.json");
    using Key = CadrelleHost::KeyCombo;
    // The second of the three flags is Ctrl.
    const Key ctrlA { "a", false, true, false }, ctrlX { "x", false, true, false }, ctrlV { "v", false, true, false }, ctrlZ { "z", false, true, false };

    // The clipboard is the X server's, as a user's is.
    const struct
    {
        const char* what;
        std::vector<Key> keys;
    } edits[] {
        { "cut and undone", { ctrlA, ctrlX, ctrlZ } },
        { "cut and pasted back", { ctrlA, ctrlX, ctrlV } },
        { "a key typed over all of it and undone", { ctrlA, Key { "k" }, ctrlZ } },
    };

    for (const auto& edit : edits)
    {
        SCOPED_TRACE (edit.what);
        LibraryWindow window;
        const auto file = window.probe.projectDirectory().getChildFile (example.getFileName());
        ASSERT_TRUE (example.copyFileTo (file));
        const auto text = getProjectDescription (file);
        ASSERT_GE (text.length(), 100'000);
        auto& box = window.library.descriptionEditor;

        ASSERT_NO_FATAL_FAILURE (window.openLibrary());
        window.open.clickAt (*window.library.projectButtons[2]);
        ASSERT_TRUE (box.showsStartOnly());
        // What the box displays, which is only the start of the text; wholeText() is what it
        // stands for.
        const auto shown = box.getText();
        window.open.clickAt (box);

        for (const auto& key : edit.keys)
            window.open.pressKey (key);

        // Polled because a paste fetches its text through the X server's clipboard and may finish
        // after the key has been handled.
        EXPECT_TRUE (EditorWindow::waitUntil ([&] { return box.getText() == shown; })) << "shows " << box.getText().substring (0, 60);
        // The display alone can't settle this: a box that had kept only the start would look just
        // the same.
        EXPECT_TRUE (box.wholeText() == text) << "stands for " << box.wholeText().length() << " characters";
        EXPECT_EQ (window.library.messageLabel.getText(), "Too long to edit; only its start shows. Save keeps it all.");

        window.open.clickAt (window.library.saveButton);
        ASSERT_TRUE (window.library.confirmationVisible);
        window.open.pressKey ("Return");
        EXPECT_TRUE (EditorWindow::waitUntil ([&] { return getProjectDescription (file) == text; }))
            << "the file holds a description of " << getProjectDescription (file).length() << " characters";
    }
}

TEST (ProjectLibraryWindow, PanelHeaderSelectedRowAndDeleteShowTheirMochaColours)
{
    LibraryWindow window;
    ASSERT_NO_FATAL_FAILURE (window.openLibrary());
    ASSERT_GT (window.library.projectButtons.size(), 0);
    window.open.clickAt (*window.library.projectButtons[0]);
    // Moves the pointer to the bottom right corner of the 600 x 860 canvas, so that no hover
    // colour tints the row just clicked or Delete.
    window.open.input.movePointerTo (window.open.screenPointOf (window.open.editor->getContent(), { 590, 850 }));
    window.open.handled();

    const auto shot = window.open.capture();
    const auto& palette = varnik::theme::palette();

    // Fixed values here pin the theme's own colours; reading them from the palette would let a
    // changed palette pass.
    expectColourNear (window.pixelAt (shot, { 50, 600 }), juce::Colour (0xff181825), "the panel");
    expectColourNear (window.pixelAt (shot, { 400, 190 }), juce::Colour (0xff1e1e2e), "the header band");
    expectColourNear (window.pixelAt (shot, { 70, 281 }), juce::Colour (0xff45475a), "the selected row");
    // Delete's fill is translucent, so the expected colour is mixed: red at alpha 0x5C, 92 of 255
    // or about 36%, over the mantle.
    expectColourNear (window.pixelAt (shot, { 306, 597 }), palette.mantle.overlaidWith (palette.red.withAlpha ((juce::uint8) 0x5C)), "Delete's fill");
}

TEST (ProjectLibraryWindow, EscapeClosesAfterAClickOnThePanelItself)
{
    LibraryWindow window;
    window.openLibrary();

    window.open.clickAtPoint (window.library, EditorWindow::bareSpotOf (window.library));
    // Checked before the key, or a panel already closed by the click would make Escape seem to
    // work.
    ASSERT_TRUE (window.library.isVisible()) << "a click on the panel closes nothing";
    window.open.pressKey ("Escape");
    EXPECT_FALSE (window.library.isVisible());
}
