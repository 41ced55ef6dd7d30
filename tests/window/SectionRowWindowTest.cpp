/*
 * Drives a real editor window through X input and checks the section row, its chip menus, the
 * rename, scale and confirmation dialogs, and the colours drawn on screen. RowWindow commits a
 * song to the processor, syncs the editor and gives the tests chip positions in the row's pixels.
 * Input goes in through the window or, as a shortcut, through the probe; results are read back
 * from the processor, from the widgets or from a captured image. Input is handled asynchronously,
 * so a check that depends on it first lets the message loop run, through handled() or waitUntil().
 */
#include "EditorWindow.h"
#include "editor/EditorProbe.h"
#include "kit/theme/ThemeState.h"
#include "kit/widgets/PopupMenuPlacement.h"
#include "processor/PlaybackTestSupport.h"

#include <gtest/gtest.h>

// The section row and its dialogs under the X server's own pointer and keyboard.

namespace
{
    // Made before main, so before JUCE's message loop looks the atoms up (tests/TestMain.cpp).
    const CadrelleHost::WindowManagerAtoms windowManagerAtoms;

    // Each section gets the progression "C", which later lets a test tell an untouched section
    // from an edited one.
    SectionMode::SectionChain sectionsNamed (const juce::StringArray& names)
    {
        SectionMode::SectionChain chain;
        for (const auto& name : names)
            chain.add (PlaybackTestSupport::sectionWith (name.toRawUTF8(), "C"));
        return chain;
    }

    /** The window on a song of the given sections, the first selected. */
    struct RowWindow
    {
        explicit RowWindow (const juce::StringArray& names = { "A", "B", "C" })
        {
            // The order matters: the processor holds the song before the editor copies it, and
            // handled() lets the resulting events and messages run before a test asks the row for
            // its layout.
            open.processor.commitSectionChain (sectionsNamed (names), 0, CadrelleProcessor::SelectedSection::apply);
            open.editor->syncFromProcessor (CadrelleEditor::Refresh::full);
            open.handled();
        }

        /** The centre of the chip at a position of the row, in the row's pixels. */
        juce::Point<int> chipCentre (int position) const
        {
            // Chips are spaced by their width plus a gap of 4. With a chip width of 60, position 2
            // starts at 2 * 64 = 128 and has its centre at 158. The position counts places in the
            // row, so it equals a section's index only while no earlier section is hidden.
            const auto layout = row.getLayout();
            const auto x = (float) position * (layout.chipWidth + 4.0f) + layout.chipWidth / 2.0f;
            return { juce::roundToInt (x), row.getChipHeight() / 2 };
        }

        juce::Point<int> overflowChipCentre() const
        {
            // The overflow chip follows the last visible one, so its left edge is the number of
            // visible chips times width plus gap: four chips of width 60 put it at 256, and the
            // click lands at 273.
            const auto layout = row.getLayout();
            return { juce::roundToInt ((float) layout.visibleIndices.size() * (layout.chipWidth + 4.0f)) + 17, row.getChipHeight() / 2 };
        }

        juce::StringArray names() const
        {
            juce::StringArray result;
            for (const auto& section : open.processor.getSectionChain())
                result.add (section.name);
            return result;
        }

        // Reads the processor's selection, not the row's, so a test that cares about both has to
        // compare row.selectedIndex as well.
        int selected() const { return open.processor.copyPersistentState().selectedSectionViewIndex; }

        /** Right-clicks the chip at a position and picks an item of its menu. */
        void chooseFromChipMenu (int position, const juce::String& item)
        {
            // The point is computed from the layout at the time of the click, so this also works
            // after the chips have changed their number or width.
            open.clickAtPoint (row, chipCentre (position), juce::ModifierKeys::rightButtonModifier);
            open.pickFromMenu (item);
        }

        // Members are initialised in this order: the probe needs the editor that open owns, and
        // row is a reference obtained from the probe. Reordering them would use a member before it
        // exists.
        EditorWindow open;
        CadrelleEditorProbe probe { *open.editor };
        SectionRowComponent& row = probe.sectionRow();
    };
}

TEST (SectionRowWindow, APressSelectsARightClickOnlyOpensTheMenu)
{
    // A failed ASSERT leaves the test here, before a window is built that could not work without
    // the display.
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    RowWindow window;

    window.open.clickAtPoint (window.row, window.chipCentre (1));
    EXPECT_EQ (window.selected(), 1);
    EXPECT_EQ (window.row.selectedIndex, 1);

    window.open.clickAtPoint (window.row, window.chipCentre (2), juce::ModifierKeys::rightButtonModifier);

    // The menu opens where the click was, inside the window.
    auto* host = varnik::PopupMenuPlacement::findHost (window.row);
    ASSERT_NE (host, nullptr);
    // The menu becomes a child of the host only once the message loop has run, so the child may be
    // looked up only after this wait.
    ASSERT_TRUE (EditorWindow::waitUntil ([host] { return host->getNumChildComponents() > 0; })) << "the section's menu opened";
    // The menu's bounds are in the host's coordinates and the click is in the row's; both are
    // converted to the editor's so that they can be subtracted.
    const auto menu = window.open.editor->getLocalArea (host, host->getChildComponent (0)->getBounds());
    const auto click = window.open.editor->getLocalPoint (&window.row, window.chipCentre (2));
    EXPECT_LT (std::abs (menu.getX() - click.x), 12) << menu.toString() << " for a click at " << click.toString();
    EXPECT_LT (std::abs (menu.getY() - click.y), 24) << menu.toString() << " for a click at " << click.toString();

    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    window.open.handled();
    // Section 1 was selected by the first click, so a right click on chip 2 that also selected
    // would show up here as 2.
    EXPECT_EQ (window.selected(), 1) << "a right click selects nothing";
    EXPECT_EQ (window.row.dragIndex, -1) << "and starts no drag";
}

TEST (SectionRowWindow, ADragOverTwoChipsReordersOnceAndTheDraggedSectionStaysSelected)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    RowWindow window;
    // Taken after the set-up, so whatever the constructor put on the undo stack does not count
    // towards the one step expected from the drag.
    const auto undoSteps = window.probe.progressionHistory().undoStack.size();

    // The pointer crosses B on its way to C's place. Reordering at each chip passed could leave
    // two undo steps, which the size check below would catch.
    window.open.dragBetween (window.row, window.chipCentre (0), window.chipCentre (2));

    EXPECT_EQ (window.names(), juce::StringArray ({ "B", "C", "A" }));
    EXPECT_EQ (window.selected(), 2) << "A, the dragged section, is still the one edited";
    EXPECT_EQ (window.probe.progressionHistory().undoStack.size(), undoSteps + 1) << "one undo step";

    // A typed change now lands in A, not in the section that took A's old place.
    window.probe.openProgressionTextPanel();
    window.open.handled();
    window.open.clickAt (window.probe.progressionEditor());
    // The old text has to be replaced, not added to: the progression is compared with exactly "Dm
    // G", so a leftover "C" would fail the test.
    window.open.pressKey ({ "a", false, true, false });
    window.open.input.typeText ("Dm G");
    window.open.pressKey ("Return");

    // The chain now reads B, C, A, so index 2 is the dragged section and index 0 is the one that
    // took its old place.
    const auto chain = window.open.processor.getSectionChain();
    EXPECT_EQ (chain[2].progression, "Dm G");
    EXPECT_EQ (chain[0].progression, "C") << "B is left alone";
}

TEST (SectionRowWindow, TheOverflowMenuSelectsAHiddenSection)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    RowWindow window ({ "A", "B", "C", "D", "E", "F", "G" });
    // Seven sections are meant to be more than the row can show. That depends on the window's
    // width, so it is asserted before the overflow chip is clicked.
    ASSERT_TRUE (window.row.getLayout().showOverflow);
    const auto hidden = window.row.getHiddenSectionIndices (window.row.getLayout());
    ASSERT_FALSE (hidden.empty());

    // Down moves to the menu's first item and Return picks it, which must be the first hidden
    // section. The choice arrives later through the message loop, hence the wait.
    window.open.clickAtPoint (window.row, window.overflowChipCentre());
    window.open.pressKey ("Down");
    window.open.pressKey ("Return");

    EXPECT_TRUE (EditorWindow::waitUntil ([&] { return window.selected() == hidden.front(); }));
}

TEST (SectionRowWindow, ADragFromTheScrimOverAButtonPressesNothing)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    RowWindow window;
    window.probe.chooseFromSectionMenu (1, 4); // Scale...
    window.open.handled();
    ASSERT_TRUE (window.probe.sectionScalePopover().isVisible());

    auto& autoAdvance = window.probe.autoAdvanceButton();
    const auto before = autoAdvance.getToggleState();
    auto& scrim = window.probe.scrim();
    ASSERT_TRUE (scrim.isVisible());

    // dragBetween takes both points in the scrim's coordinates, so the button's centre is
    // converted. The drag begins on the scrim and is released over the button, whose toggle state
    // would flip if that counted as a click.
    const auto onButton = scrim.getLocalPoint (&autoAdvance, autoAdvance.getLocalBounds().getCentre());
    window.open.dragBetween (scrim, { 300, 700 }, onButton);

    EXPECT_EQ (autoAdvance.getToggleState(), before) << "the release over the button clicked nothing";
    EXPECT_FALSE (window.probe.sectionScalePopover().isVisible()) << "the press on the scrim closed the popover";
}

TEST (SectionRowWindow, ReturnAndEscapeInTheDialogs)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    RowWindow window;

    // Rename: the name is typed into the focused field and Return renames.
    window.probe.chooseFromSectionMenu (1, 1);
    window.open.handled();
    ASSERT_TRUE (window.probe.sectionRenameDialog().isVisible());
    // Nothing selects the old name first, so the exact result "Verse" also shows that typing
    // replaces "B" in the newly opened field.
    window.open.input.typeText ("Verse");
    window.open.pressKey ("Return");
    EXPECT_EQ (window.names(), juce::StringArray ({ "A", "Verse", "C" }));
    EXPECT_FALSE (window.probe.sectionRenameDialog().isVisible());

    // Scale: Escape closes without applying; Return applies a changed key.
    auto& popover = window.probe.sectionScalePopover();
    window.probe.chooseFromSectionMenu (1, 4);
    window.open.handled();
    window.open.pressKey ("Escape");
    EXPECT_FALSE (popover.isVisible());
    // Still without a scale of its own, which also makes the later check of ownScale meaningful:
    // only the Return in the second round can have set it.
    EXPECT_FALSE (window.open.processor.getSectionChain()[1].ownScale);

    window.probe.chooseFromSectionMenu (1, 4);
    window.open.handled();
    // The synchronous notification runs the list's listeners before the call returns, so the
    // popover knows of the new key by the time Return is pressed.
    popover.keyCombo.setSelectedId (3, juce::sendNotificationSync); // D
    popover.grabKeyboardFocus();
    window.open.pressKey ("Return");
    EXPECT_FALSE (popover.isVisible());
    EXPECT_TRUE (window.open.processor.getSectionChain()[1].ownScale);
    EXPECT_EQ (window.open.processor.getSectionChain()[1].rootKey, "D");

    // The question takes the keyboard: no key reaches a field behind it, Return answers nothing.
    window.probe.chooseFromSectionMenu (0, 3);
    window.open.handled();
    ASSERT_TRUE (window.probe.confirmationDialog().isVisible());
    // Return must neither confirm nor cancel: the dialog stays open, and the section is deleted
    // only by the click on the button.
    window.open.pressKey ("Return");
    EXPECT_TRUE (window.probe.confirmationDialog().isVisible());
    window.open.clickAt (window.probe.confirmationDialog().confirmButton);
    EXPECT_EQ (window.names(), juce::StringArray ({ "Verse", "C" }));
}

TEST (SectionRowWindow, TheScalePopoverKeepsReturnAndEscapeAfterItsListsWereUsed)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    RowWindow window;
    auto& popover = window.probe.sectionScalePopover();
    // Asks the processor anew at each call, so a comparison made after a key press sees the
    // current section and not one read earlier.
    const auto sectionB = [&window] { return window.open.processor.getSectionChain()[1]; };
    const auto openOnB = [&]
    {
        window.chooseFromChipMenu (1, "Scale...");
        return EditorWindow::waitUntil ([&popover] { return popover.isShowing(); });
    };

    // A choice from either list, then Return: applied and closed.
    const struct
    {
        // A pointer to member lets one loop click either list of the same popover.
        juce::ComboBox SectionScalePopover::* list;
        const char* item;
        const char* root;
        const char* scale;
    } choices[] {
        { &SectionScalePopover::keyCombo, "D", "D", "Major" },
        { &SectionScalePopover::scaleCombo, "Dorian", "D", "Dorian" },
    };

    // The rounds build on each other: the first sets the root to D and leaves the scale Major, the
    // second changes only the scale, so its expected root D comes from the first. Swapping the
    // rows would break the expectations.
    for (const auto& choice : choices)
    {
        ASSERT_TRUE (openOnB()) << choice.item;
        window.open.clickAt (popover.*choice.list);
        window.open.pickFromMenu (choice.item);
        window.open.pressKey ("Return");

        EXPECT_FALSE (popover.isVisible()) << choice.item;
        EXPECT_TRUE (sectionB().ownScale) << choice.item;
        EXPECT_EQ (sectionB().rootKey, choice.root);
        EXPECT_EQ (sectionB().scale, choice.scale);
    }

    // A list opened and dismissed, by a click on the popover or by Escape: the next Escape
    // closes the popover and changes nothing.
    const std::function<void()> dismissals[] {
        [&] { window.open.clickAtPoint (popover, EditorWindow::bareSpotOf (popover)); },
        [&] { window.open.pressKey ("Escape"); },
    };

    for (const auto& dismiss : dismissals)
    {
        ASSERT_TRUE (openOnB());
        window.open.clickAt (popover.keyCombo);
        // An open list counts as a modal component. Waiting for it to appear, and after the
        // dismissal for it to go, makes sure that the final Escape is meant for the popover and
        // not for the list.
        ASSERT_TRUE (EditorWindow::waitUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
        dismiss();
        ASSERT_TRUE (EditorWindow::waitUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
        ASSERT_TRUE (popover.isVisible());
        // Recorded after the list has gone, so the comparison covers just the Escape that closes
        // the popover.
        const auto before = sectionB();

        window.open.pressKey ("Escape");
        EXPECT_FALSE (popover.isVisible());
        EXPECT_TRUE (sectionB() == before);
    }
}

TEST (SectionRowWindow, ReturnRenamesAfterAClickInTheRenameDialog)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    RowWindow window;
    auto& dialog = window.probe.sectionRenameDialog();

    window.chooseFromChipMenu (1, "Rename section...");
    ASSERT_TRUE (EditorWindow::waitUntil ([&dialog] { return dialog.isShowing(); }));
    window.open.input.typeText ("Verse");
    // The click comes between typing and Return, so the dialog must keep the typed text and still
    // take the key after a press outside its field.
    window.open.clickAtPoint (dialog, EditorWindow::bareSpotOf (dialog));
    window.open.pressKey ("Return");

    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (window.names(), juce::StringArray ({ "A", "Verse", "C" }));
}

TEST (SectionRowWindow, TheSelectedChipTheDeleteButtonThePanelAndTheScrimShowTheirColours)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    RowWindow window;
    const auto& palette = varnik::theme::palette();
    const auto capture = [&] { return window.open.capture(); };
    const auto at = [&] (const juce::Image& image, const juce::Component& c, juce::Point<int> p)
    {
        // The captured image shares the editor's origin, so a component's point has to be
        // converted to the editor's coordinates before its pixel is read.
        const auto inEditor = window.open.editor->getLocalPoint (&c, p);
        return image.getPixelAt (inEditor.x, inEditor.y);
    };

    // The selected chip: surface1 with a mauve bar at its bottom centre.
    auto shot = capture();
    ASSERT_TRUE (shot.isValid());
    const auto chip = window.chipCentre (0);
    EXPECT_EQ (at (shot, window.row, { chip.x - 18, 3 }).getARGB(), palette.surface1.getARGB());
    EXPECT_EQ (at (shot, window.row, { chip.x, window.row.getChipHeight() - 3 }).getARGB(), palette.mauve.getARGB());

    // The question: a base header, an overlay2 outline, Delete in red at 0x5C over mantle. The
    // pointer goes away first: a hovered button is drawn lighter.
    window.probe.chooseFromSectionMenu (1, 3);
    auto& dialog = window.probe.confirmationDialog();
    ASSERT_TRUE (EditorWindow::waitUntil ([&dialog] { return dialog.isShowing(); }));
    window.open.input.movePointerTo ({ 1279, 1 });
    // Lets the button see that the pointer has left and repaint before the picture is taken.
    window.open.handled();
    shot = capture();
    EXPECT_EQ (at (shot, dialog, { dialog.getWidth() / 2, 20 }).getARGB(), palette.base.getARGB());
    EXPECT_EQ (at (shot, dialog, { dialog.getWidth() / 2, 1 }).getARGB(), palette.overlay2.getARGB());

    auto& confirm = dialog.confirmButton;
    // 0x5C is 92 of 255, about 36 percent red. A channel of 40 in mantle and 240 in red would give
    // about 40 + 0.36 * 200 = 112. The tolerance of 5 leaves room for rounding and shading.
    const auto expectedDelete = palette.mantle.overlaidWith (palette.red.withAlpha ((juce::uint8) 0x5C));
    const auto deleteFill = at (shot, confirm, { confirm.getWidth() / 2, 4 });
    EXPECT_NEAR (deleteFill.getRed(), expectedDelete.getRed(), 5);
    EXPECT_NEAR (deleteFill.getGreen(), expectedDelete.getGreen(), 5);
    EXPECT_NEAR (deleteFill.getBlue(), expectedDelete.getBlue(), 5);
    // triggerClick only posts the click, so the dialog is still showing when it returns; the wait
    // keeps it out of the next capture.
    dialog.cancelButton.triggerClick();
    ASSERT_TRUE (EditorWindow::waitUntil ([&dialog] { return ! dialog.isShowing(); }));

    // A dimming overlay: the scrim veils the canvas in mantle at 217.
    window.probe.moodGenerator().setVisible (true);
    window.open.editor->layoutChildren();
    ASSERT_TRUE (EditorWindow::waitUntil ([&window] { return window.probe.scrim().isShowing(); })) << "the scrim shows";
    shot = capture();
    const auto veiled = at (shot, window.probe.scrim(), { 5, 5 });
    // 217 of 255 is about 85 percent mantle, which leaves some 15 percent of the base colour
    // showing through.
    const auto expectedVeil = palette.base.overlaidWith (palette.mantle.withAlpha ((juce::uint8) 217));
    EXPECT_NEAR (veiled.getRed(), expectedVeil.getRed(), 2);
    EXPECT_NEAR (veiled.getBlue(), expectedVeil.getBlue(), 2);
}
