/*
 * Opens the whole editor on a real processor and sets off its children's callbacks and buttons as
 * a user's action would, then checks what reached the processor, which panels show and what the
 * status line says. A callback called directly has run by the time the call returns. JUCE's
 * triggerClick posts the click as a message instead, so settle() has to follow before its effect
 * can be read. Each test builds its own editor, and many first commit a small chain of named
 * sections to work on.
 */
#include "EditorChildren.h"
#include "EditorProbe.h"
#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeTestSupport.h"
#include "processor/CadrelleProcessor.h"
#include "state/SectionChainNames.h"

#include <gtest/gtest.h>

namespace
{
    using EditorChildren::withTooltip;

    // The sections share one progression and differ by name alone, so the tests can tell them
    // apart, and check their order, by name.
    SectionMode::SectionChain chainNamed (std::initializer_list<const char*> names)
    {
        SectionMode::SectionChain chain;
        for (const auto* name : names)
        {
            SectionMode::SectionData section;
            section.name = name;
            section.progression = "C F G";
            chain.add (section);
        }
        return chain;
    }

    /** An open editor whose children report to it as they would on a user's action. */
    struct CallbackEditor
    {
        // The editor is sized and then left to poll the processor once, so that a test does not
        // start on a window that is still catching up. The failure is only recorded, as
        // GoogleTest's fatal assertions return from the function and cannot be used in a
        // constructor.
        CallbackEditor()
        {
            editor->setSize (600, 860);

            if (! settleUntil ([this] { return probe.hasPolled(); }))
                ADD_FAILURE() << "the window's first poll never came";
        }

        // Looks the button up by its tooltip, so a changed tooltip has to be changed in the tests
        // as well.
        juce::TextButton& button (const juce::String& tooltip) { return withTooltip<juce::TextButton> (*editor, tooltip); }
        juce::String status() { return probe.statusLabel().getText(); }

        // The order of these members matters. Settings and theme are in place before the processor
        // and editor are built, and as members are destroyed in reverse, the editor goes before
        // the processor it works on.
        const EditorFixtureSettings settings;
        const ScopedTheme theme;
        CadrelleProcessor processor;
        std::unique_ptr<CadrelleEditor> editor = openEditorOf (processor);
        CadrelleEditorProbe probe { *editor };
    };
}

TEST (EditorCallbacks, HeaderButtonsOpenTheirPanelLaidOutAndTheirCloseHidesIt)
{
    CallbackEditor open;
    auto& probe = open.probe;

    struct Case
    {
        const char* tooltip;
        juce::Component* panel;
        std::function<void()> close; // as the panel itself reports its close
    };

    // A null close marks a panel that the test hides itself. The panels with an onClose are closed
    // through it, which checks that the editor hides them in answer.
    const std::vector<Case> cases {
        { "Show help, privacy & tips", &probe.helpPanel(), [&] { probe.helpPanel().onClose(); } },
        { "Open mood-based chord generator", &probe.moodGenerator(), [&] { probe.moodGenerator().onClose(); } },
        { "Save, load, or delete local projects", &probe.projectLibrary(), nullptr },
        { "Import/export chord preset as JSON", &probe.chordJsonOverlay(), nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tooltip);
        ASSERT_FALSE (c.panel->isVisible());

        open.button (c.tooltip).triggerClick();
        settle();

        EXPECT_TRUE (c.panel->isVisible());
        // A panel can be visible and still have no size, so its bounds are checked apart from its
        // visibility.
        EXPECT_FALSE (c.panel->getBounds().isEmpty()) << "laid out when shown";

        if (c.close != nullptr)
        {
            c.close();
            EXPECT_FALSE (c.panel->isVisible());
        }
        else
        {
            c.panel->setVisible (false);
        }
    }
}

TEST (EditorCallbacks, TheMoodGeneratorRemembersBeingOpenAndItsSettings)
{
    CallbackEditor open;
    auto& mood = open.probe.moodGenerator();

    open.button ("Open mood-based chord generator").triggerClick();
    settle();
    EXPECT_TRUE (open.processor.copyPersistentState().moodVisible);

    // The toggles change without notifying, so nothing is reported until onSettingsChanged is
    // called. That one call has to gather all three values from the generator and store them.
    mood.tritoneSubToggle.setToggleState (true, juce::dontSendNotification);
    mood.slashChordsToggle.setToggleState (false, juce::dontSendNotification);
    mood.setSelectedBars (12);
    mood.onSettingsChanged();

    const auto state = open.processor.copyPersistentState();
    EXPECT_TRUE (state.moodTritone);
    EXPECT_FALSE (state.moodSlashChords);
    EXPECT_EQ (state.moodBars, 12);

    // The close has to clear the stored flag as well as hide the panel, or the state would still
    // say that the generator is open.
    mood.onClose();
    settle();
    EXPECT_FALSE (open.processor.copyPersistentState().moodVisible);
}

TEST (EditorCallbacks, TheProgressionPanelCloseSubmitsTheTextExceptForAFollower)
{
    for (const auto follower : { false, true })
    {
        SCOPED_TRACE (follower ? "follower" : "off");
        CallbackEditor open;
        auto& probe = open.probe;
        // Read before the mode changes, so it is the progression a follower must still have at the
        // end.
        const auto before = open.processor.copyPersistentState().progression;

        if (follower)
            open.processor.setSyncMode (InstanceSync::Mode::follower);

        probe.progressionPanel().setVisible (true);
        open.editor->layoutChildren();
        // Set without a notification, so the text can reach the processor through the close button
        // and not through the typing itself.
        probe.progressionEditor().setText ("Am F C G", juce::dontSendNotification);
        probe.progressionPanelCloseButton().triggerClick();
        settle();

        EXPECT_FALSE (probe.progressionPanel().isVisible());
        EXPECT_EQ (open.processor.copyPersistentState().progression, follower ? before : juce::String ("Am F C G"));
    }
}

TEST (EditorCallbacks, ShowItChoosesThePlayingSectionOnlyWhenThereIsOne)
{
    CallbackEditor open;
    auto& row = open.probe.sectionRow();

    open.processor.setSectionChain ({});
    settle();
    const auto syncsBefore = open.editor->getSyncCount();
    open.probe.showPlayingSectionButton().triggerClick();
    EXPECT_EQ (row.playingIndex, -1);
    EXPECT_EQ (open.editor->getSyncCount(), syncsBefore) << "no section, nothing chosen";

    open.processor.commitSectionChain (chainNamed ({ "A", "B", "C" }), 2, CadrelleProcessor::SelectedSection::apply);
    open.probe.showPlayingSectionButton().triggerClick();
    settle();
    // The choice has to show in two places, the stored state and the row, with the same index in
    // both.
    EXPECT_EQ (open.processor.copyPersistentState().selectedSectionViewIndex, 2);
    EXPECT_EQ (row.selectedIndex, 2);
    EXPECT_GT (open.editor->getSyncCount(), syncsBefore);
}

TEST (EditorCallbacks, RenamingASectionTrimsTheNameAndRefusesAnEmptyOne)
{
    struct Case
    {
        const char* typed;
        const char* expectedName;
        const char* expectedStatus;
        // A function instead of a colour: the table is built before the CallbackEditor and its
        // theme exist, so the colour is asked for at the comparison, when that theme is in force.
        juce::Colour (*colour)();
    };

    // Three spaces trim to an empty name. The section then keeps its old name "A", and the status
    // line gives the reason in the warning colour.
    const Case cases[] {
        { "  Verse  ", "Verse", "Status: Section renamed", CadrelleUiColours::colorStatusSuccess },
        { "   ", "A", "Status: Section name required", CadrelleUiColours::colorWarningText },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        CallbackEditor open;
        open.processor.commitSectionChain (chainNamed ({ "A", "B" }), 0, CadrelleProcessor::SelectedSection::apply);

        // Called as the dialog would call it, with the section's index and the raw text, so the
        // trimming seen here is done on the editor's side of the callback.
        open.probe.sectionRenameDialog().onRename (0, c.typed);

        EXPECT_EQ (open.processor.getSectionChain()[0].name, juce::String (c.expectedName));
        EXPECT_EQ (open.status(), juce::String (c.expectedStatus));
        EXPECT_EQ (open.probe.statusLabel().findColour (juce::Label::textColourId), c.colour());
    }

    // The dialog's own refusal reads the same on the status line.
    CallbackEditor open;
    // This callback passes a text and no colour, so the editor has to pick the warning colour
    // itself.
    open.probe.sectionRenameDialog().onStatus ("Status: Section name required");
    EXPECT_EQ (open.status(), "Status: Section name required");
    EXPECT_EQ (open.probe.statusLabel().findColour (juce::Label::textColourId), CadrelleUiColours::colorWarningText());
}

TEST (EditorCallbacks, TheSectionRowAddsSectionsAndCommitsItsListUnlessFollowing)
{
    CallbackEditor open;
    auto& row = open.probe.sectionRow();
    open.processor.commitSectionChain (chainNamed ({ "A" }), 0, CadrelleProcessor::SelectedSection::apply);

    // After the single section "A" the new one is named "B", and it starts without chords.
    row.onAddSection();
    const auto added = open.processor.getSectionChain();
    // Stops the test on a wrong count, since the lines below read index 1.
    ASSERT_EQ (added.size(), 2);
    EXPECT_EQ (added[1].name, "B");
    EXPECT_TRUE (added[1].progression.isEmpty());
    EXPECT_EQ (open.status(), "Status: Empty section B added");

    // The row is given a new list and selection directly, as a drag would leave it.
    // onSectionsReordered takes no arguments, so the editor has to read both from the row.
    row.sections = chainNamed ({ "X", "Y", "Z" });
    row.selectedIndex = 1;
    open.processor.setSyncMode (InstanceSync::Mode::follower);
    row.onSectionsReordered();
    EXPECT_EQ (namesOf (open.processor.getSectionChain()), juce::StringArray ("A", "B")) << "a follower keeps its leader's sections";

    open.processor.setSyncMode (InstanceSync::Mode::off);
    // The same call on the same row now goes through, so it was the follower mode that held it
    // back. The row's selection, index 1, is stored along with the list.
    row.onSectionsReordered();
    EXPECT_EQ (namesOf (open.processor.getSectionChain()), juce::StringArray ("X", "Y", "Z"));
    EXPECT_EQ (open.processor.copyPersistentState().selectedSectionViewIndex, 1);
}

TEST (EditorCallbacks, TheScrimClosesOnlyTheSectionScalePopover)
{
    CallbackEditor open;
    auto& probe = open.probe;

    auto& scale = probe.sectionScalePopover();
    // Gives the hidden popover a state worth losing. A scrim click that reset it without checking
    // that it is shown would wipe this state just before it opens.
    scale.sectionIndex = 0;
    scale.choiceTouched = true; // about to open, not shown yet

    probe.popover().setVisible (true);
    open.editor->layoutChildren();
    probe.scrim().onClick();
    EXPECT_TRUE (probe.popover().isVisible()) << "the chord edit popover is not the scrim's to close";
    EXPECT_EQ (scale.sectionIndex, 0);
    EXPECT_TRUE (scale.choiceTouched);

    // Now the scale popover is the one shown, so the same click has to close it and reset both
    // fields, with -1 for no section.
    probe.popover().setVisible (false);
    scale.setVisible (true);
    open.editor->layoutChildren();

    probe.scrim().onClick();
    EXPECT_FALSE (scale.isVisible());
    EXPECT_EQ (scale.sectionIndex, -1);
    EXPECT_FALSE (scale.choiceTouched);
    EXPECT_FALSE (probe.scrim().isVisible()) << "re-laid out: nothing left to catch clicks for";
}

TEST (EditorCallbacks, TheSectionScalePopoverStoresOrReturnsTheSectionScale)
{
    CallbackEditor open;
    open.processor.commitSectionChain (chainNamed ({ "A", "B" }), 0, CadrelleProcessor::SelectedSection::apply);
    auto& scale = open.probe.sectionScalePopover();

    // Index 1 is section "B". With the source "own", the given root and scale are stored in the
    // section and its ownScale flag is set.
    scale.onApplyScale (1, SectionScalePopover::ScaleSource::own, "D", "Dorian");
    auto section = open.processor.getSectionChain()[1];
    EXPECT_TRUE (section.ownScale);
    EXPECT_EQ (section.rootKey, "D");
    EXPECT_EQ (section.scale, "Dorian");
    EXPECT_EQ (open.status(), "Status: Section has its own scale");

    // D and Dorian are passed again on purpose: with the source "song" they must be ignored, and
    // the section takes the song's root and scale.
    scale.onApplyScale (1, SectionScalePopover::ScaleSource::song, "D", "Dorian");
    const auto song = open.processor.copyPersistentState();
    // Read again from the processor, because section is a copy and would still show the values
    // from before.
    section = open.processor.getSectionChain()[1];
    EXPECT_FALSE (section.ownScale);
    EXPECT_EQ (section.rootKey, song.songRootKey);
    EXPECT_EQ (section.scale, song.songScaleName);
    EXPECT_EQ (open.status(), "Status: Section follows the song scale");
}

TEST (EditorCallbacks, TheAddColumnTipClearsOnlyItself)
{
    CallbackEditor open;
    auto& roll = open.probe.pianoRoll();
    auto& tip = open.probe.dockTipLabel();

    // Entering the add column writes the tip and leaving it clears that same text.
    roll.onAddChordHoverChanged (true);
    EXPECT_EQ (tip.getText(), "Add chord at end");
    roll.onAddChordHoverChanged (false);
    EXPECT_TRUE (tip.getText().isEmpty());

    // The label now holds another control's tip. A late report that the pointer left the add
    // column must not remove it.
    tip.setText ("Drag to set Body voicing", juce::dontSendNotification);
    roll.onAddChordHoverChanged (false);
    EXPECT_EQ (tip.getText(), "Drag to set Body voicing");
}

TEST (EditorCallbacks, HelpLeadsToSupportAndBack)
{
    CallbackEditor open;
    auto& probe = open.probe;

    open.button ("Show help, privacy & tips").triggerClick();
    settle();
    probe.helpPanel().onContactSupport();

    // Help makes way for the support dialog, which covers the full 600 by 860 that the fixture
    // gave the editor.
    EXPECT_FALSE (probe.helpPanel().isVisible());
    EXPECT_TRUE (probe.supportDialog().isVisible());
    EXPECT_EQ (probe.supportDialog().getBounds(), juce::Rectangle<int> (0, 0, 600, 860));

    // Support was reached from help, so dismissing it leads back there and not to the bare editor.
    probe.supportDialog().dismiss();
    EXPECT_FALSE (probe.supportDialog().isVisible());
    EXPECT_TRUE (probe.helpPanel().isVisible());
}

TEST (EditorCallbacks, StatusLinesOfChordEditingAndAutoAdvance)
{
    CallbackEditor open;
    auto& probe = open.probe;

    probe.popover().setVisible (true);
    open.editor->layoutChildren();
    // The popover's click handler is called directly with its cancel button, so the effect is
    // there at once and no settle() is needed. Cancelling also takes the scrim away, which would
    // otherwise go on covering the editor.
    probe.popover().buttonClicked (&probe.popover().cancelButton);
    EXPECT_FALSE (probe.popover().isVisible());
    EXPECT_FALSE (probe.scrim().isVisible());
    EXPECT_EQ (open.status(), "Status: Chord edit cancelled");

    // The starting state is read and not assumed, and the two expected texts swap with it. If it
    // was off, the first click reports following the playhead and the second one repeating; if it
    // was on, the other way round.
    const auto wasOn = probe.autoAdvanceButton().getToggleState();
    probe.autoAdvanceButton().triggerClick();
    settle();
    EXPECT_EQ (open.status(), wasOn ? "This section will repeat" : "Following the DAW playhead through Sections");
    probe.autoAdvanceButton().triggerClick();
    settle();
    EXPECT_EQ (open.status(), wasOn ? "Following the DAW playhead through Sections" : "This section will repeat");
}

TEST (EditorCallbacks, HelpShowsTheUpdateNoticeOnlyWhileAnUpdateIsKnown)
{
    CallbackEditor open;
    auto& content = open.probe.helpPanel().content;
    auto& updates = open.processor.getUpdateChecker();
    auto& help = open.button ("Show help, privacy & tips");

    // The result of an update check is put in by hand, so the test does not depend on a real check
    // or on the version that is running.
    updates.setSnapshot ({ varnik::UpdateChecker::updateAvailable, "9.9.9", "https://example.com/download", {} });
    help.triggerClick();
    settle();
    EXPECT_EQ (content.updateVersion, "9.9.9");
    EXPECT_FALSE (content.getUpdateBox().isEmpty());

    // Help is closed first, so that the next click opens it anew, now with an empty snapshot. The
    // notice from the first opening must be gone, its text as well as the space kept for its box.
    open.probe.helpPanel().onClose();
    updates.setSnapshot ({});
    help.triggerClick();
    settle();
    EXPECT_TRUE (content.updateVersion.isEmpty());
    EXPECT_TRUE (content.getUpdateBox().isEmpty());
}

TEST (EditorCallbacks, PlayingASectionFromTheRowSwitchesToItAtOnce)
{
    CallbackEditor open;
    open.processor.commitSectionChain (chainNamed ({ "A", "B", "C" }), 0, CadrelleProcessor::SelectedSection::apply);

    open.probe.sectionRow().onSectionDoubleClicked (2);
    // The active section changes at once, while the jump in playback is left pending for the
    // processor to take up.
    EXPECT_EQ (open.processor.getActiveSectionParameterIndex(), 2);
    EXPECT_EQ (open.processor.pendingBarJumpSection.load(), 2) << "at the next bar";

    // The chain has sections 0 to 2, so 7 names none, and the section chosen before stays active.
    open.probe.sectionRow().onSectionDoubleClicked (7);
    EXPECT_EQ (open.processor.getActiveSectionParameterIndex(), 2) << "no such section";
}
