/*
 * Each test builds a PopoverWindow, which commits a four-chord section, opens a draft on one chord
 * and gives the length controls their places. Clicks and keys then go in through EditorWindow, and
 * the outcome is read from the popover's draft, the modal component count and, once applied, the
 * stored progression. That count is shared by the whole process, so a test that opens a menu
 * closes it before it clicks again or ends.
 */
#include "EditorWindow.h"
#include "editor/EditorProbe.h"
#include "processor/PlaybackTestSupport.h"

#include <gtest/gtest.h>

// The chord edit popover under the X server's own pointer and keyboard: the length controls'
// menu clicks and the keys the popover takes or leaves to the host.

namespace
{
    // Made before main, so before JUCE's message loop looks the atoms up (tests/TestMain.cpp).
    const CadrelleHost::WindowManagerAtoms windowManagerAtoms;

    /** The window inside a host frame, the popover open on the second chord of C F G Am. */
    struct PopoverWindow
    {
        PopoverWindow() : open (EditorWindow::Placement::insideHostFrame)
        {
            SectionMode::SectionChain chain;
            chain.add (PlaybackTestSupport::sectionWith ("A", "C F G Am"));
            open.processor.commitSectionChain (chain, 0, CadrelleProcessor::SelectedSection::apply);
            open.editor->syncFromProcessor (CadrelleEditor::Refresh::full);
            // The index counts from 0, so 1 is the F. The chain must be committed and synced
            // first, or the editor has no such chord to open.
            probe.beginDraftOnChord (1);
            open.handled();

            // The bottom row's places come with the popover's layout; these stand in for them.
            auto& popover = probe.popover();
            // The three sit in one row without overlapping: 30 + 30 leaves 2 pixels before 62, and
            // 62 + 80 leaves 2 before 144.
            popover.shorterButton.setBounds (30, 280, 30, 26);
            popover.durationEditor.setBounds (62, 280, 80, 26);
            popover.longerButton.setBounds (144, 280, 30, 26);
            open.handled();
        }

        // Counts modal components of every kind, so 1 also rules out a second menu stacked on the
        // first.
        static int openMenus() { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }

        void closeMenus()
        {
            juce::PopupMenu::dismissAllActiveMenus();
            open.handled();
        }

        // Declared before the probe, which is built from its editor: members are initialised in
        // this order.
        EditorWindow open;
        CadrelleEditorProbe probe { *open.editor };
    };

    // The flags after the key are Shift, Ctrl and Alt.
    const CadrelleHost::KeyCombo undo { "z", false, true, false };
    const CadrelleHost::KeyCombo redo { "z", true, true, false };
    const CadrelleHost::KeyCombo undoWithAlt { "z", false, true, true };
    const CadrelleHost::KeyCombo shiftReturn { "Return", true, false, false };
}

TEST (ChordEditWindow, MenuClicksOnTheLengthButtonsOpenTheShortcutsOnceAndNeverStep)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    PopoverWindow window;
    auto& popover = window.probe.popover();
    ASSERT_TRUE (popover.isShowing());

    const struct { juce::Component* target; juce::ModifierKeys buttons; } clicks[] {
        { &popover.shorterButton, juce::ModifierKeys::rightButtonModifier },
        { &popover.longerButton, juce::ModifierKeys::rightButtonModifier },
        { &popover.longerButton, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier },
    };

    for (const auto& click : clicks)
    {
        window.open.clickAt (*click.target, click.buttons);
        EXPECT_EQ (PopoverWindow::openMenus(), 1);
        // The draft carries over between passes, so a step made by an earlier click would show
        // here too.
        EXPECT_EQ (popover.durationValue, "1") << "the button did not step";
        window.closeMenus();
    }

    // A plain click steps.
    window.open.clickAt (popover.longerButton);
    EXPECT_EQ (PopoverWindow::openMenus(), 0);
    EXPECT_EQ (popover.durationValue, "2");
}

TEST (ChordEditWindow, AMenuClickInTheLengthFieldKeepsItsTextAndCaret)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    PopoverWindow window;
    auto& field = window.probe.popover().durationEditor;

    window.open.clickAt (field);
    // The left click puts the caret where it landed; from 0, a move made by the menu click shows.
    field.setCaretPosition (0);
    const auto text = field.getText();
    window.open.clickAt (field, juce::ModifierKeys::rightButtonModifier);

    EXPECT_EQ (PopoverWindow::openMenus(), 1);
    EXPECT_EQ (field.getText(), text);
    EXPECT_EQ (field.getCaretPosition(), 0);
    window.closeMenus();
}

TEST (ChordEditWindow, TheFocusedPopoverTakesUndoRedoAndReturnAndLeavesTheRestToTheHost)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    PopoverWindow window;
    auto& popover = window.probe.popover();
    auto& unconsumed = window.open.frame.unconsumed;

    // Called directly, without the pointer, so the popover has to be given the focus before keys
    // are sent.
    popover.buttonClicked (&popover.rootButtons[2]); // D
    popover.grabKeyboardFocus();
    window.open.handled();
    ASSERT_EQ (popover.buildToken(), "D");

    window.open.pressKey (undo);
    EXPECT_EQ (popover.buildToken(), "F") << "the draft stepped back and reopened the chord";
    window.open.pressKey (redo);
    EXPECT_EQ (popover.buildToken(), "D");

    // Drops the keys recorded so far, so that the count below covers just the next two.
    unconsumed.clear();
    window.open.pressKey (undoWithAlt);
    window.open.pressKey (shiftReturn);
    EXPECT_EQ (unconsumed.size(), 2) << "both keys reached the host";
    EXPECT_EQ (popover.buildToken(), "D");
    EXPECT_TRUE (popover.isVisible());

    window.open.pressKey ("Return");
    EXPECT_FALSE (popover.isVisible());
    EXPECT_EQ (window.open.processor.copyPersistentState().progression, "C D G Am");
    EXPECT_EQ (window.probe.statusLabel().getText(), "Status: Chord updated");
}
