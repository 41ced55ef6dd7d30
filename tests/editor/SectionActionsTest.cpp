/*
 * The tests open a real editor on a real processor, mostly through SongWindow, and call the
 * callbacks of the section row, menu, dialogs and popover in place of mouse input. The outcome is
 * then read from two sides: the processor's chain and persistent state, and the labels and row the
 * editor shows. Work that finishes on the message loop needs settle() before anything is checked,
 * or the old state is read. Each action in a table gets a new window, so undo steps and status
 * text don't carry over from one case to the next.
 */
#include "EditorProbe.h"
#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeTestSupport.h"
#include "processor/CadrelleProcessor.h"
#include "processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

// The section actions on a real processor: what each leaves in the chain, the selection, the
// working state, the host's selector, the status line and the undo history.

namespace
{
    // Item IDs handed to chooseFromSectionMenu() and compared with itemID, so they must match the
    // IDs in the editor's menu. JUCE keeps 0 for a menu closed without a choice, hence the start
    // at 1.
    enum MenuItem { renameItem = 1, copyItem = 2, deleteItem = 3, scaleItem = 4 };

    // Fills in name and chords alone; the other fields of each section keep their defaults.
    SectionMode::SectionChain sectionsOf (std::initializer_list<std::pair<const char*, const char*>> namesAndChords)
    {
        SectionMode::SectionChain chain;

        for (const auto& [name, chords] : namesAndChords)
        {
            SectionMode::SectionData section;
            section.name = name;
            section.progression = chords;
            chain.add (section);
        }

        return chain;
    }

    /** A song of sections A, B, C (chords C, F, G), A selected, in an open window. */
    struct SongWindow
    {
        // The member initialisers have already opened the editor by the time this body runs, so
        // the song is committed behind its back and the full sync is what brings it into the
        // window. settle() then lets the messages this causes run before a test takes its first
        // reading.
        explicit SongWindow (const SectionMode::SectionChain& chain = sectionsOf ({ { "A", "C" }, { "B", "F" }, { "C", "G" } }))
        {
            editor->setSize (600, 860);
            processor.commitSectionChain (chain, 0, CadrelleProcessor::SelectedSection::apply);
            editor->syncFromProcessor (CadrelleEditor::Refresh::full);
            settle (80);
        }

        juce::StringArray names() const
        {
            juce::StringArray result;
            for (const auto& section : processor.getSectionChain())
                result.add (section.name);
            return result;
        }

        // The selection stored in the processor. The row keeps its own selectedIndex, which has to
        // be compared separately.
        int selected() const { return processor.copyPersistentState().selectedSectionViewIndex; }
        // The chords being edited, held in the state beside the chain. With section B selected
        // they should read "F".
        juce::String working() const { return processor.copyPersistentState().progression; }
        juce::String status() { return probe.statusLabel().getText(); }
        juce::Colour statusColour() { return probe.statusLabel().findColour (juce::Label::textColourId); }
        size_t undoDepth() { return probe.progressionHistory().undoStack.size(); }
        // Goes through the keyboard shortcut, so the key handling is covered too. The command
        // modifier is Cmd on macOS and Ctrl elsewhere.
        void undo() { editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)); }
        // Answers yes to a question that an earlier step has opened. Without settle() the caller
        // would look at the chain before the click has been handled.
        void confirm()
        {
            probe.confirmationDialog().confirmButton.triggerClick(); // answered on the message loop
            settle();
        }

        // The order of these members matters. They are built from top to bottom and destroyed in
        // reverse, so settings and theme are in place before the processor and editor exist, the
        // editor is gone before its processor, and the probe never outlives the editor it refers
        // to.
        const EditorFixtureSettings settings;
        const ScopedTheme theme;
        CadrelleProcessor processor;
        std::unique_ptr<CadrelleEditor> editor = openEditorOf (processor);
        CadrelleEditorProbe probe { *editor };
    };

    using Success = juce::Colour (*)();
}

TEST (SectionActions, EachActionLeavesTheSongItsSelectionAndOneUndoStep)
{
    struct Case
    {
        const char* action;
        std::function<void (SongWindow&)> run;
        juce::StringArray names;
        int selected;
        const char* working;
        const char* status; // empty: the action says nothing while the host is stopped
    };

    // Sections A, B, C start with A selected. A new or copied section goes to the end and is
    // selected, so both give index 3. Deleting B selects what moved into its place, C at index 1
    // with chords G; deleting C leaves no index 2, so the selection falls back to B at 1. The
    // blanks around "  Verse " are trimmed. Renaming or scaling B leaves A selected.
    const Case cases[] {
        { "select B", [] (SongWindow& w) { w.probe.sectionRow().onSectionSelected (1); },
          { "A", "B", "C" }, 1, "F", "" },
        { "add", [] (SongWindow& w) { w.probe.sectionRow().onAddSection(); },
          { "A", "B", "C", "D" }, 3, "", "Status: Empty section D added" },
        { "copy B", [] (SongWindow& w) { w.probe.chooseFromSectionMenu (1, copyItem); },
          { "A", "B", "C", "B" }, 3, "F", "Status: Section copied to B" },
        { "rename B", [] (SongWindow& w) { w.probe.sectionRenameDialog().onRename (1, "  Verse "); },
          { "A", "Verse", "C" }, 0, "C", "Status: Section renamed" },
        { "delete B, the middle one", [] (SongWindow& w) { w.probe.chooseFromSectionMenu (1, deleteItem); w.confirm(); },
          { "A", "C" }, 1, "G", "Status: Section deleted" },
        { "delete C, the last one", [] (SongWindow& w) { w.probe.chooseFromSectionMenu (2, deleteItem); w.confirm(); },
          { "A", "B" }, 1, "F", "Status: Section deleted" },
        { "give B its own scale", [] (SongWindow& w) { w.probe.sectionScalePopover().onApplyScale (1, SectionScalePopover::ScaleSource::own, "D", "Dorian"); },
          { "A", "B", "C" }, 0, "C", "Status: Section has its own scale" },
        { "drag A behind B", [] (SongWindow& w)
          {
              auto& row = w.probe.sectionRow();
              // The callback carries no arguments, so the new order and selection must be in the
              // row before it is called.
              row.sections = sectionsOf ({ { "B", "F" }, { "A", "C" }, { "C", "G" } });
              row.selectedIndex = 1; // the selection went along with A
              row.onSectionsReordered();
          },
          { "B", "A", "C" }, 1, "C", "" },
    };

    for (const auto& c : cases)
    {
        SongWindow window;
        // Compared as a difference, because preparing the window may itself have left undo steps.
        const auto depth = window.undoDepth();
        const auto statusBefore = window.status();

        c.run (window);

        EXPECT_EQ (window.names(), c.names) << c.action;
        EXPECT_EQ (window.selected(), c.selected) << c.action;
        // Catches an action that updates the stored selection but leaves the row highlighting
        // another chip.
        EXPECT_EQ (window.probe.sectionRow().selectedIndex, c.selected) << c.action;
        EXPECT_EQ (window.working(), juce::String (c.working)) << c.action;
        EXPECT_EQ (window.undoDepth(), depth + 1) << c.action << ": one undo step";

        if (juce::String (c.status).isNotEmpty())
        {
            EXPECT_EQ (window.status(), juce::String (c.status)) << c.action;
            EXPECT_EQ (window.statusColour(), CadrelleUiColours::colorStatusSuccess()) << c.action;
            EXPECT_FALSE (window.editor->isTimerRunning (2)) << c.action;
        }

        // One undo gives the song back as it was.
        window.undo();
        EXPECT_EQ (window.names(), juce::StringArray ({ "A", "B", "C" })) << c.action << " undone";
        EXPECT_EQ (window.selected(), 0) << c.action << " undone";
        // The names can't show whether a scale was undone, so B's flag is checked as well. It
        // matters for the scale case; the other actions don't set it.
        EXPECT_FALSE (window.processor.getSectionChain()[1].ownScale) << c.action << " undone";
    }
}

// The chain doesn't shrink to nothing: the last section is replaced by an empty one named A, with
// a question and a status text of its own.
TEST (SectionActions, DeletingTheOnlySectionLeavesAnEmptyAAndUndoBringsItBack)
{
    SongWindow window (sectionsOf ({ { "Intro", "Am F" } }));

    window.probe.chooseFromSectionMenu (0, deleteItem);
    EXPECT_EQ (window.probe.confirmationDialog().message, "Delete the only section? It will reset to an empty A section.");
    window.confirm();

    // Fatal on failure, since the next check reads section 0.
    ASSERT_EQ (window.names(), juce::StringArray ("A"));
    EXPECT_TRUE (window.processor.getSectionChain()[0].progression.isEmpty());
    EXPECT_EQ (window.status(), "Status: Section reset to A");

    window.undo();
    EXPECT_EQ (window.names(), juce::StringArray ("Intro"));
    EXPECT_EQ (window.working(), "Am F");
}

// The question is asked about B at index 1, and the song changes before the answer comes. A new
// section at the end leaves B untouched at index 1, yet even then the deletion is dropped.
TEST (SectionActions, DeleteRemovesOnlyTheSectionItAskedAbout)
{
    const struct
    {
        const char* change;
        std::function<void (SongWindow&)> whileAsking;
    } cases[] {
        { "renamed", [] (SongWindow& w) { w.probe.sectionRenameDialog().onRename (1, "Bridge"); } },
        { "a section added", [] (SongWindow& w) { w.probe.sectionRow().onAddSection(); } },
        { "another section moved into its place", [] (SongWindow& w)
          {
              auto& row = w.probe.sectionRow();
              // C now sits at index 1, where B was when the question was asked, so deleting by
              // index alone would remove the wrong section.
              row.sections = sectionsOf ({ { "A", "C" }, { "C", "G" }, { "B", "F" } });
              row.selectedIndex = 0;
              row.onSectionsReordered();
          } },
    };

    for (const auto& c : cases)
    {
        SongWindow window;
        window.probe.chooseFromSectionMenu (1, deleteItem);
        EXPECT_EQ (window.probe.confirmationDialog().message, "Delete section \"B\"? Its chords and settings will be removed.");

        c.whileAsking (window);
        // Taken after the change and before the answer, so it holds the new name, section or order
        // and differs later only if something was deleted.
        const auto before = window.names();
        window.confirm();

        EXPECT_EQ (window.names(), before) << c.change << ": nothing deleted";
        EXPECT_EQ (window.status(), "Status: Sections changed - nothing deleted") << c.change;
        EXPECT_EQ (window.statusColour(), CadrelleUiColours::colorWarningText()) << c.change;
    }
}

TEST (SectionActions, CopyStopsAt32SectionsAndTheMenuSaysSo)
{
    SectionMode::SectionChain chain;
    // 31 sections leave room for exactly one more. They all share the name "S", which the chain
    // accepts.
    for (int i = 0; i < 31; ++i)
        chain.add (sectionsOf ({ { "S", "C" } })[0]);

    SongWindow window (chain);
    // Builds the menu anew on each call, so the answer follows the current chain. A missing copy
    // item also gives false; the first check, which expects true, shows that the item is there.
    const auto copyEnabled = [&window]
    {
        const auto menu = window.probe.sectionContextMenu (0);

        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            if (items.getItem().itemID == copyItem)
                return items.getItem().isEnabled;

        return false;
    };

    EXPECT_TRUE (copyEnabled());
    window.probe.chooseFromSectionMenu (0, copyItem);
    EXPECT_EQ (window.processor.getSectionChain().size(), 32);
    EXPECT_FALSE (copyEnabled()) << "a 33rd section is never offered";

    window.probe.chooseFromSectionMenu (0, copyItem);
    // Called directly with no menu in between, so the limit must hold in the action itself and not
    // just in what is offered.
    window.probe.sectionRow().onAddSection();
    EXPECT_EQ (window.processor.getSectionChain().size(), 32) << "and never made";
}

TEST (SectionActions, AFollowerChangesNoSection)
{
    SongWindow window;
    ASSERT_TRUE (window.processor.setSyncMode (InstanceSync::Mode::follower));
    settle();
    // Called by hand, so the test need not wait for the timer to fire.
    window.editor->timerCallback (1); // the poll that sees the new mode
    // Read after the switch to follower, so that whatever the switch itself changes is not blamed
    // on the actions below.
    const auto chain = window.processor.getSectionChain();
    const auto selected = window.selected();

    window.probe.sectionRow().onSectionSelected (1);
    window.probe.sectionRow().onSectionDoubleClicked (2);
    window.probe.sectionRow().onAddSection();
    window.probe.sectionRenameDialog().onRename (1, "Verse");
    window.probe.sectionScalePopover().onApplyScale (1, SectionScalePopover::ScaleSource::own, "D", "Dorian");

    // Deleting and renaming from the menu would first open a dialog and leave the chain alone,
    // which is why the dialogs' visibility is checked besides the chain.
    for (const auto item : { copyItem, deleteItem, renameItem, scaleItem })
        window.probe.chooseFromSectionMenu (1, item);

    EXPECT_FALSE (window.probe.confirmationDialog().isVisible()) << "nothing asked";
    EXPECT_FALSE (window.probe.sectionRenameDialog().isVisible());
    // Compares whole sections, as the scale attempt would not show in the names.
    EXPECT_TRUE (window.processor.getSectionChain() == chain);
    EXPECT_EQ (window.selected(), selected);
}

TEST (SectionActions, SelectAndPlayNowKeepTheHostSelectorOnAutoAdvance)
{
    SongWindow window;
    auto& selector = ProcessorTestSupport::sectionParameterOf (window.processor);

    // Looping a section: play now jumps at the next bar and moves the selector.
    window.probe.sectionRow().onSectionDoubleClicked (2);
    EXPECT_EQ (window.processor.pendingBarJumpSection.load(), 2);
    EXPECT_EQ (window.processor.getActiveSectionParameterIndex(), 2);

    // On Auto-Advance the host's timeline leads: a pick edits, nothing jumps, the selector stays.
    window.processor.pendingBarJumpSection = -1;
    // Parameters take normalised values, so 1.0 is the top of the selector's range; the assertion
    // below confirms that this is Auto-Advance.
    selector.setValueNotifyingHost (1.0f);
    settle();
    ASSERT_TRUE (window.processor.isAutoAdvanceParameterSelected());

    window.probe.sectionRow().onSectionSelected (1);
    EXPECT_EQ (window.selected(), 1);
    // In both pending fields -1 stands for nothing waiting. The jump to section 2 made earlier was
    // cleared by hand, or the check after the next double click would still find it.
    EXPECT_EQ (window.processor.pendingNextSection.load(), -1);
    EXPECT_TRUE (window.processor.isAutoAdvanceParameterSelected());

    window.probe.sectionRow().onSectionDoubleClicked (0);
    EXPECT_EQ (window.selected(), 0);
    EXPECT_EQ (window.processor.pendingBarJumpSection.load(), -1);
    EXPECT_TRUE (window.processor.isAutoAdvanceParameterSelected());

    // Only the Auto-Advance switch, turned off, takes it off.
    auto& autoAdvance = window.probe.autoAdvanceButton();
    // Set without notification and followed by one explicit onClick(), so the handler runs once
    // and finds the button already off.
    autoAdvance.setToggleState (false, juce::dontSendNotification);
    autoAdvance.onClick();
    EXPECT_FALSE (window.processor.isAutoAdvanceParameterSelected());
    EXPECT_EQ (window.status(), "This section will repeat");
}

// Neither changes what plays: a compile would only cost time and flash "Compiling..." on the
// status line.
TEST (SectionActions, PlayNowAndTheSelectionRepairMarkTheSelectionWithoutACompile)
{
    {
        SongWindow window;
        // The compile started by loading the song must be finished first; otherwise it could move
        // the counter between the two readings.
        ASSERT_TRUE (ProcessorTestSupport::waitForPublishedBank (window.processor));
        const auto compiles = window.processor.getRecompileRevision();
        const auto revision = ProcessorTestSupport::stateRevisionOf (window.processor);

        window.probe.sectionRow().onSectionDoubleClicked (2);
        EXPECT_EQ (window.selected(), 2);
        // Two counters are told apart here: the state revision has to rise, while the compile
        // revision stays where it was.
        EXPECT_GT (ProcessorTestSupport::stateRevisionOf (window.processor), revision) << "the state tree holds the new selection";
        EXPECT_EQ (window.processor.getRecompileRevision(), compiles) << "play now";
        // The counter alone would miss a compile that is scheduled but has not run yet.
        EXPECT_FALSE (window.processor.isRecompilePending()) << "play now";
    }

    // A song whose stored selection names no section: opening the window selects the first.
    const EditorFixtureSettings settings;
    const ScopedTheme theme;
    // SongWindow can't be used here: it opens the editor before the song is committed, and this
    // case needs the bad selection in place first.
    CadrelleProcessor processor;
    // Marking only stores the -1 as it is, which the assertion below makes sure of.
    processor.commitSectionChain (sectionsOf ({ { "A", "C" }, { "B", "F" } }), -1, CadrelleProcessor::SelectedSection::markOnly);
    ASSERT_EQ (processor.copyPersistentState().selectedSectionViewIndex, -1);
    ASSERT_TRUE (ProcessorTestSupport::waitForPublishedBank (processor));
    const auto compiles = processor.getRecompileRevision();

    const auto editor = openEditorOf (processor);
    EXPECT_EQ (processor.copyPersistentState().selectedSectionViewIndex, 0);
    EXPECT_EQ (CadrelleEditorProbe (*editor).sectionRow().selectedIndex, 0);
    EXPECT_EQ (processor.getRecompileRevision(), compiles) << "selection repair";
}

TEST (SectionActions, TheNameLinesSayWhatIsEditedAndWhatTheHoveredChipIs)
{
    // The label puts the letter of the position before the name, so "Verse" at index 1 reads "B -
    // Verse". A name that already starts with its letter is not given a second one: index 0 stays
    // "A - Intro".
    SongWindow window (sectionsOf ({ { "A - Intro", "C" }, { "Verse", "F" } }));
    auto& row = window.probe.sectionRow();

    row.onSectionSelected (1);
    EXPECT_EQ (window.probe.sectionNameLabel().getText(), "B - Verse");

    // Codes from 0 up are section indices; the named constants stand for the other places the
    // pointer can be, and noChipCode clears the hint.
    const struct { int hover; const char* hint; } hovers[] {
        { 0, "A - Intro" }, { SectionRowComponent::addChipCode, "Add empty section" },
        { SectionRowComponent::overflowChipCode, "More sections" }, { SectionRowComponent::noChipCode, "" },
    };

    for (const auto& h : hovers)
    {
        // The callback has no arguments, so the code must be set before it.
        row.hoverCode = h.hover;
        row.onHoverChanged();
        EXPECT_EQ (window.probe.sectionHintLabel().getText(), juce::String (h.hint)) << h.hover;
    }
}

// Three blanks trim to an empty name, and 257 characters are over the limit. Calling onRename()
// directly passes over the dialog's own input handling, so the refusal has to come from the code
// behind it.
TEST (SectionActions, NamesTheSongCouldNotSaveAreRefused)
{
    const struct { juce::String typed; const char* status; } cases[] {
        { "   ", "Status: Section name required" },
        { juce::String::repeatedString ("x", 257), "Status: Section name too long" },
    };

    for (const auto& c : cases)
    {
        SongWindow window;
        window.probe.sectionRenameDialog().onRename (1, c.typed);
        EXPECT_EQ (window.names(), juce::StringArray ({ "A", "B", "C" })) << c.status;
        EXPECT_EQ (window.status(), c.status);
        EXPECT_EQ (window.statusColour(), CadrelleUiColours::colorWarningText());
    }
}
