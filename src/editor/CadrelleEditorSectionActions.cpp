/*
 * A change usually starts from a fresh copy of the chain, which is bounds-checked, altered and
 * committed with the index to select. The row is then given the same chain and index, and a sync
 * takes the result into the window as an undo step. Reordering runs the other way, from the row's
 * list to the processor, and a scale change edits the stored state in place. Menu choices and
 * confirmations arrive later, so follower mode and indices are tested again when they do.
 */
#include "CadrelleEditor.h"

#include "look/CadrelleUiColours.h"
#include "engine/MusicTheory.h"
#include "io/Blanks.h"
#include "sync/InstanceSync.h"

// What the window does when the user acts on the song's sections: the row's gestures, the
// section menu and its dialogs, the scrim and the Auto-Advance switch. Each action reads the
// chain from the processor, changes a copy and hands it back; every change of the song is one
// undo step. A follower's sections are its leader's, so it changes none of them.

namespace
{
    // The ids start at 1 because a JUCE menu reports 0 when it is dismissed without a choice.
    enum SectionMenuItem
    {
        renameSectionItem = 1,
        copySectionItem = 2,
        deleteSectionItem = 3,
        scaleSectionItem = 4
    };
}

using SectionMode::clampSelection;

// Selects a section for editing. While the host is stopped no message is shown; while it plays,
// the text depends on whether playback follows the timeline or moves to this section after the
// current one.
void CadrelleEditor::selectSectionFromUi (int index)
{
    if (isFollower())
        return;

    const auto chain = processorRef.getSectionChain();

    if (! juce::isPositiveAndBelow (index, chain.size()))
        return;

    processorRef.selectSection (index);

    // Other instances follow the selection by design.
    const auto autoAdvance = processorRef.isAutoAdvanceParameterSelected();
    processorRef.getSharedAutoAdvance().write (autoAdvance, index);

    if (processorRef.hostPlaying.load())
        showStatus (autoAdvance ? "Editing Section: " + chain[index].name + "; playback follows the DAW"
                                : chain[index].name + " plays after the current section. Double-click to play it now");

    syncFromProcessorAsOneUndoStep();
}

// Marks the section and asks for a jump to it, where selectSectionFromUi lets the current section
// finish. The message appears just when the host is playing and a jump was requested.
void CadrelleEditor::playSectionNow (int index)
{
    if (isFollower())
        return;

    const auto chain = processorRef.getSectionChain();

    if (! juce::isPositiveAndBelow (index, chain.size()))
        return;

    processorRef.markSelectedSection (index);

    // On the selector's Auto-Advance step the host's timeline leads: nothing jumps.
    processorRef.pendingNextSection = -1;
    // Steps below the chain's size are sections and anything from there up is Auto-Advance: with
    // three sections, 0 to 2 name a section and 3 means Auto-Advance. It has to be read before the
    // parameter is set to the index below, or that index could be read back instead.
    const auto step = processorRef.getActiveSectionParameterIndex();
    const auto autoAdvance = step >= chain.size();

    if (! autoAdvance)
        processorRef.pendingBarJumpSection = index;

    processorRef.setActiveSectionParameterFromProcessor (index);
    processorRef.getInstanceSync().publishSharedState();

    if (processorRef.hostPlaying.load() && ! autoAdvance)
        showStatus ("Playing " + chain[index].name + " now");
}

// The row's list is the source here, since the drag has already rearranged it. The selected
// section is the same one in a new place, so it is marked and not applied again.
void CadrelleEditor::commitSectionReorder()
{
    if (isFollower())
        return;

    // The row moved its selection with the dragged section, so edits stay with it.
    processorRef.commitSectionChain (sectionRow.sections, sectionRow.selectedIndex, CadrelleProcessor::SelectedSection::markOnly);
    ensureSelectedSection (WorkingState::keep);
    commitProgressionHistoryIfChanged();
}

void CadrelleEditor::addEmptySection()
{
    if (isFollower())
        return;

    // Runs before the chain is read, so the copy that is extended and committed below includes
    // whatever this call settles.
    ensureSelectedSection (WorkingState::keep);
    auto chain = processorRef.getSectionChain();

    if (chain.size() >= SectionMode::SectionChain::maxSections)
        return;

    SectionMode::SectionData section;
    section.name = chain.nextAutoName();
    // The new section starts with the song's key and scale, so its fields hold real values from
    // the beginning.
    processorRef.readStoredState ([&section] (const CadrelleProcessor::PersistentState& state)
    {
        section.rootKey = state.songRootKey;
        section.scale = state.songScaleName;
    });

    // The old size is the index at which the new section lands: with three sections present, the
    // fourth gets index 3.
    const auto index = chain.size();
    chain.add (section);
    processorRef.commitSectionChain (chain, index, CadrelleProcessor::SelectedSection::apply);
    giveSectionRowChain (chain);
    // Set after the row has been given the longer chain, because the index does not exist in the
    // old one.
    sectionRow.selectedIndex = index;

    syncFromProcessorAsOneUndoStep();
    showStatus ("Status: Empty section " + section.name + " added", CadrelleUiColours::colorStatusSuccess());
}

// The index is left unnamed because the items are the same for each section. Copying is greyed out
// when the chain is full, and copySection tests for room again since the chain may grow while the
// menu is open.
juce::PopupMenu CadrelleEditor::makeSectionContextMenu (int) const
{
    const auto room = processorRef.getSectionChain().size() < SectionMode::SectionChain::maxSections;

    juce::PopupMenu menu;
    menu.addItem (renameSectionItem, "Rename section...");
    menu.addItem (copySectionItem, "Copy section", room);
    menu.addItem (scaleSectionItem, "Scale...");
    menu.addItem (deleteSectionItem, "Delete section...");
    return menu;
}

void CadrelleEditor::showSectionContextMenu (int index, juce::Component* chip, juce::Point<int> screenPosition)
{
    if (isFollower() || ! juce::isPositiveAndBelow (index, processorRef.getSectionChain().size()))
        return;

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (chip != nullptr ? chip : this)
                             .withTargetScreenArea ({ screenPosition.x, screenPosition.y, 1, 1 });

    // The choice arrives after this method has returned, and the window may be closed by then.
    // JUCE sets the safe pointer to null when the component is deleted, which the callback tests
    // before using it.
    juce::Component::SafePointer<CadrelleEditor> safeEditor (this);
    varnik::PopupMenuPlacement::showWithinEditor (makeSectionContextMenu (index), options, [safeEditor, index] (int choice)
    {
        if (safeEditor != nullptr)
            safeEditor->handleSectionMenuChoice (index, choice);
    });
}

// Follower mode is asked for again, as it may have changed while the menu was open. The index is
// passed on unchecked because each of the four actions tests it against the chain of that moment.
void CadrelleEditor::handleSectionMenuChoice (int index, int choice)
{
    if (isFollower())
        return;

    switch (choice)
    {
        case renameSectionItem: openSectionRenameDialog (index); break;
        case copySectionItem:   copySection (index); break;
        case scaleSectionItem:  openSectionScalePopover (index); break;
        case deleteSectionItem: confirmDeleteSection (index); break;
        default: break;
    }
}

void CadrelleEditor::openSectionRenameDialog (int index)
{
    const auto chain = processorRef.getSectionChain();

    if (! juce::isPositiveAndBelow (index, chain.size()))
        return;

    // The dialog keeps the index, because the new name comes back after this method has ended.
    sectionRenameDialog.sectionIndex = index;
    sectionRenameDialog.nameEditor.setText (chain[index].name, false);
    sectionRenameDialog.setVisible (true);
    layoutChildren();
    // The dialog is visible and in front before its field asks for the keyboard, and the text is
    // selected last so that typing replaces the old name.
    sectionRenameDialog.toFront (true);
    sectionRenameDialog.nameEditor.grabKeyboardFocus();
    sectionRenameDialog.nameEditor.selectAll();
}

void CadrelleEditor::copySection (int index)
{
    // Comes before the chain is read, so that anything it writes into the active section is part
    // of the copy.
    syncToActiveSection();
    auto chain = processorRef.getSectionChain();
    const auto count = chain.size();

    if (! juce::isPositiveAndBelow (index, count) || count >= SectionMode::SectionChain::maxSections)
        return;

    // A copy by value, not a reference into the chain that add is about to change. It goes to the
    // end of the chain, at index count, and not beside its source.
    const auto copy = chain[index];
    chain.add (copy);
    processorRef.commitSectionChain (chain, count, CadrelleProcessor::SelectedSection::apply);
    giveSectionRowChain (chain);
    sectionRow.selectedIndex = count;

    syncFromProcessorAsOneUndoStep();
    showStatus ("Status: Section copied to " + copy.name, CadrelleUiColours::colorStatusSuccess());
    layoutChildren();
}

// Hands the popover both the section's values and the song's, so it can offer either source.
// choiceTouched is cleared before it is shown, so a choice made for an earlier section does not
// carry over.
void CadrelleEditor::openSectionScalePopover (int index)
{
    const auto chain = processorRef.getSectionChain();

    if (! juce::isPositiveAndBelow (index, chain.size()))
        return;

    const auto& section = chain[index];
    juce::String songRoot, songScale;
    processorRef.readStoredState ([&] (const CadrelleProcessor::PersistentState& state)
    {
        songRoot = state.songRootKey;
        songScale = state.songScaleName;
    });

    sectionScalePopover.sectionIndex = index;
    sectionScalePopover.titleText = "Section " + SectionRowComponent::sectionLabel (section.name, index) + " scale";
    sectionScalePopover.choiceTouched = false;
    sectionScalePopover.update (section.ownScale, section.rootKey, section.scale, songRoot, songScale);
    sectionScalePopover.setVisible (true);
    sectionScalePopover.toFront (false);

    // JUCE expects a component to be on screen when it asks for the keyboard, and being set
    // visible is not enough if a parent is hidden.
    if (sectionScalePopover.isShowing())
        sectionScalePopover.grabKeyboardFocus();

    layoutChildren();
}

void CadrelleEditor::confirmDeleteSection (int index)
{
    const auto chain = processorRef.getSectionChain();
    const auto count = chain.size();

    if (! juce::isPositiveAndBelow (index, count))
        return;

    const auto name = chain[index].name;
    // Deleting the only section resets it, so the question says so instead of promising a removal.
    const auto message = count == 1 ? juce::String ("Delete the only section? It will reset to an empty A section.")
                                     : "Delete section \"" + name + "\"? Its chords and settings will be removed.";

    // The answer may come after the list changed: the action names the section it asked about.
    juce::Component::SafePointer<CadrelleEditor> safeEditor (this);
    confirmationDialog.open ("Delete Section", message, "Delete", [safeEditor, index, count, name]
    {
        if (safeEditor != nullptr)
            safeEditor->deleteSectionConfirmed (index, count, name);
    });

    layoutChildren();
}

// Acts just when the count, the index and the name still fit the question that was answered.
void CadrelleEditor::deleteSectionConfirmed (int index, int expectedCount, const juce::String& expectedName)
{
    if (isFollower())
        return;

    // Taken before syncToActiveSection and the removal, so that undo returns to the song as it
    // stood when the deletion was confirmed.
    progressionHistory.current = captureProgressionHistorySnapshot();
    progressionHistory.hasCurrent = true;

    syncToActiveSection();
    auto chain = processorRef.getSectionChain();
    const auto count = chain.size();

    // If the question was about "B" at index 1 of three and a section has been added since, the
    // count is 4 and not 3, so nothing is removed. The name catches a reorder that leaves the
    // count alone but puts a differently named section at that index.
    if (count != expectedCount || ! juce::isPositiveAndBelow (index, count) || chain[index].name != expectedName)
    {
        showStatus ("Status: Sections changed - nothing deleted", CadrelleUiColours::colorWarningText());
        return;
    }

    auto selected = 0;

    if (count >= 2)
    {
        chain.remove (index);
        // After the removal the last index is count - 2. Of four sections, deleting index 1
        // selects the one that moved into its place, while deleting index 3 selects index 2.
        selected = juce::jlimit (0, count - 2, index);
    }
    else
    {
        // The chain is never left empty: a default section takes the place of the last one.
        chain = {};
        chain.add (makeDefaultSection());
    }

    processorRef.commitSectionChain (chain, selected, CadrelleProcessor::SelectedSection::apply);
    giveSectionRowChain (chain);
    sectionRow.selectedIndex = selected;

    syncFromProcessorAsOneUndoStep();
    showStatus (count >= 2 ? "Status: Section deleted" : "Status: Section reset to A", CadrelleUiColours::colorStatusSuccess());
    layoutChildren();
}

// Works on the trimmed name, and blanks alone are refused. The length limit counts UTF-8 bytes and
// not characters, so a letter such as "é" uses two of them.
void CadrelleEditor::renameSection (int index, const juce::String& name)
{
    if (isFollower())
        return;

    const auto trimmed = varnik::blanks::trim (name);

    if (trimmed.isEmpty())
    {
        showStatus ("Status: Section name required", CadrelleUiColours::colorWarningText());
        return;
    }

    // A project keeps names of this length at most: a longer one could not be saved.
    if ((int) trimmed.getNumBytesAsUTF8() > SectionRenameDialog::maxNameBytes)
    {
        showStatus ("Status: Section name too long", CadrelleUiColours::colorWarningText());
        return;
    }

    auto chain = processorRef.getSectionChain();

    if (! juce::isPositiveAndBelow (index, chain.size()))
        return;

    chain[index].name = trimmed;
    int selected = -1;
    processorRef.readStoredState ([&selected] (const CadrelleProcessor::PersistentState& state)
    {
        // Renaming must not move the selection, so the stored one is read back, clamped to the
        // sections there are, and committed again with the chain.
        selected = clampSelection (state.selectedSectionViewIndex, state.sections.size());
    });

    processorRef.commitSectionChain (chain, selected, CadrelleProcessor::SelectedSection::markOnly);
    ensureSelectedSection (WorkingState::keep);
    commitProgressionHistoryIfChanged();
    showStatus ("Status: Section renamed", CadrelleUiColours::colorStatusSuccess());
    layoutChildren();
}

// Gives a section its own scale or returns it to the song's. The stored state is edited in place,
// and the strip is redrawn only when the section is the selected one, since the others are not on
// display there.
void CadrelleEditor::applySectionScale (int index, SectionScalePopover::ScaleSource source, const juce::String& rootKey, const juce::String& scaleName)
{
    if (isFollower() || ! juce::isPositiveAndBelow (index, processorRef.getSectionChain().size()))
        return;

    const auto ownScale = source == SectionScalePopover::ScaleSource::own;
    const auto scale = MusicTheory::normaliseScaleName (scaleName);
    auto selected = -1;
    juce::String currentRoot, currentScale, progression;

    processorRef.editStoredState ([&] (CadrelleProcessor::PersistentState& state)
    {
        selected = clampSelection (state.selectedSectionViewIndex, state.sections.size());

        // Tested again inside the edit, because the sections may have changed since the check at
        // the top.
        if (! juce::isPositiveAndBelow (index, state.sections.size()))
            return;

        auto& section = state.sections[index];
        section.ownScale = ownScale;
        // When the section follows the song, the key and scale passed in are ignored and the
        // song's are copied in, so the section's fields stay readable without looking at the song.
        section.rootKey = ownScale ? rootKey : state.songRootKey;
        section.scale = ownScale ? scale : state.songScaleName;

        // The current key and scale mirror the selected section, so they must change in the same
        // edit or the two would disagree.
        if (index == selected)
        {
            state.currentOwnScale = section.ownScale;
            state.currentRootKey = section.rootKey;
            state.currentScaleName = section.scale;
        }

        // Carried out of the edit by value for the popover and the strip, which are refreshed
        // after it.
        currentRoot = state.currentRootKey;
        currentScale = state.currentScaleName;
        progression = state.progression;
    });

    processorRef.getInstanceSync().publishSharedState();
    giveSectionRowChain (processorRef.getSectionChain());
    commitProgressionHistoryIfChanged();

    if (index == selected)
    {
        if (chordEditPopover.isVisible())
            chordEditPopover.setScaleLensDefaults (currentRoot, currentScale);

        if (chordEditDraftActive)
            rerenderChordEditDraft();
        else
            refreshProgressionStrip (progression);
    }

    showStatus (ownScale ? "Status: Section has its own scale" : "Status: Section follows the song scale", CadrelleUiColours::colorStatusSuccess());
}

void CadrelleEditor::toggleAutoAdvance()
{
    const auto on = autoAdvanceButton.getToggleState();
    processorRef.setSectionPlaybackModeFromUi (on ? SectionMode::SectionPlaybackMode::advanceSections
                                                  : SectionMode::SectionPlaybackMode::loopSection);
    // Passes -1 where selectSectionFromUi passes an index: the switch changes how playback moves
    // on and names no section.
    processorRef.getSharedAutoAdvance().write (on, -1);
    showStatus (on ? "Following the DAW playhead through Sections" : "This section will repeat");
}

// Uses the plain sync and not the one that makes an undo step, unlike the selection made in this
// window.
void CadrelleEditor::onSharedSelectionApplied()
{
    syncFromProcessor (Refresh::full);
}
