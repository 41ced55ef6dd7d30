#include "CadrelleEditor.h"

#include "io/AsciiCase.h"
#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeState.h"
#include "kit/widgets/TimeUntilDue.h"
#include "state/PortableProjectStructure.h"

// Typing a progression and the song's undo history. Typed text reaches the processor 500 ms
// after the last keystroke (or at once on Return), in its canonical spelling. Every change of
// the song made from the window is one undo step. State that arrives from outside re-bases the
// history when only the selection moved and is one undo step of its own when the sections
// changed; a follower's history starts anew with each refresh. A click outside the text fields
// hands the keys to the open popover or dialog it landed in, else to the window.

namespace
{
    constexpr int typingDelayMs = 500;

    bool isUndoKey (const juce::KeyPress& key)
    {
        const auto mods = key.getModifiers();
        return varnik::ascii::toUpper ((juce::juce_wchar) key.getKeyCode()) == 'Z'
            && mods.isCommandDown() && ! mods.isAltDown();
    }
}

void CadrelleEditor::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor != &progressionEditor || isFollower())
        return;

    lastProgressionKeyMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (2, typingDelayMs);
    showStatus ("Status: Typing...", varnik::theme::palette().subtext1);
}

void CadrelleEditor::submitTypedProgressionWhenDue()
{
    // The timer may fire early; the send waits out the rest of the delay from the last key.
    if (const auto left = varnik::timeUntilDueMs (lastProgressionKeyMs, typingDelayMs); left > 0)
        return startTimer (2, left);

    submitProgression();
}

void CadrelleEditor::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (&editor == &progressionEditor)
        submitProgression();
}

void CadrelleEditor::textEditorFocusLost (juce::TextEditor&) {}

void CadrelleEditor::submitProgression()
{
    if (isFollower())
        return;

    stopTimer (2);
    const auto text = progressionEditor.getText();
    const auto canonical = serializeProgressionTokens (parseProgressionTokens (text));

    // A progression no project can hold could be played but never saved.
    if (! CadrelleState::fitsProjectLimits (canonical))
    {
        showStatus ("Status: Progression too long", CadrelleUiColours::colorWarningText());
        return;
    }

    if (text.trim() != canonical)
        progressionEditor.setText (canonical, false);

    processorRef.setProgression (canonical);
    refreshProgressionStrip (canonical);
    syncToActiveSection();
    commitProgressionHistoryIfChanged();
    showStatus ("Status: Progression generated", CadrelleUiColours::colorStatusSuccess());
}

void CadrelleEditor::refreshProgressionStrip (const juce::String& progression)
{
    auto tokens = parseProgressionTokens (progression);

    if (progressionStrip.selectedChordIndex >= (int) tokens.size())
        progressionStrip.selectedChordIndex = -1;

    progressionStrip.tokens = tokens;
    progressionStrip.repaint();
    refreshPianoRollChordInfos (tokens);
}

void CadrelleEditor::openProgressionTextPanel()
{
    if (isFollower())
        return;

    materializeCurrentChordEditDraft();

    juce::String progression;
    processorRef.readStoredState ([&progression] (const CadrelleProcessor::PersistentState& state) { progression = state.progression; });
    progressionEditor.setText (progression, false);
    progressionPanel.setVisible (true);
    layoutChildren();
    progressionEditor.grabKeyboardFocus();
}

ProgressionUndoRedoSnapshot CadrelleEditor::captureProgressionHistorySnapshot() const
{
    ProgressionUndoRedoSnapshot snapshot;
    snapshot.sections = processorRef.getSectionChain();

    processorRef.readStoredState ([&snapshot] (const CadrelleProcessor::PersistentState& state)
    {
        const auto stored = state.selectedSectionViewIndex;
        snapshot.activeSectionIndex = stored < -1 ? -1 : juce::jmin (stored, state.sections.size() - 1);
        snapshot.songRootKey = state.songRootKey;
        snapshot.songScaleName = state.songScaleName;
    });

    const auto active = snapshot.activeSectionIndex;

    if (juce::isPositiveAndBelow (active, snapshot.sections.size()))
    {
        auto live = processorRef.captureCurrentState();
        live.name = snapshot.sections[active].name;
        live.progression = serializeProgressionTokens (parseProgressionTokens (live.progression));
        snapshot.sections[active] = live;
    }

    return snapshot;
}

void CadrelleEditor::commitProgressionHistoryIfChanged()
{
    if (! applyingProgressionHistory)
        progressionHistory.commitIfChanged (captureProgressionHistorySnapshot());
}

void CadrelleEditor::followHistoryAfterRefresh (Refresh refresh)
{
    const auto followsLeader = isFollower();
    const auto snapshot = captureProgressionHistorySnapshot();

    // A follower's song is its leader's: nothing of it is the user's to undo here.
    if (refresh != Refresh::full || followsLeader || followsLeader != historyFollowsLeader || ! progressionHistory.hasCurrent)
        progressionHistory.reset (snapshot);
    else if (ProgressionUndoRedoHistory::sectionsMatch (progressionHistory.current, snapshot))
        progressionHistory.current.activeSectionIndex = snapshot.activeSectionIndex;
    else
        progressionHistory.commitIfChanged (snapshot);

    historyFollowsLeader = followsLeader;
}

void CadrelleEditor::leaveEditsOfAnotherSection()
{
    stopTimer (2);

    // The dialog names its section by position, which may now hold another one.
    if (sectionRenameDialog.isVisible())
    {
        sectionRenameDialog.setVisible (false);
        layoutChildren();
    }

    if (! chordEditDraftActive && ! chordEditPopover.isVisible() && ! progressionPanel.isVisible())
        return;

    // A draft lands only in the section it was opened on.
    closeChordProgressionEditorForAcceptedState();
    showStatus ("Status: Chord edit closed - the section changed", CadrelleUiColours::colorWarningText());
    layoutChildren();
}

void CadrelleEditor::applyProgressionHistorySnapshot (const ProgressionUndoRedoSnapshot& snapshot)
{
    const ScopedHistoryGuard guard (*this);
    stopTimer (2);
    clearChordEditPreview (Timeline::leave);

    auto sections = snapshot.sections;
    juce::String songRoot, songScale;

    // The song's key as it was, unset included: a fresh song has none until one is chosen.
    processorRef.editStoredState ([&] (CadrelleProcessor::PersistentState& state)
    {
        state.songRootKey = songRoot = snapshot.songRootKey;
        state.songScaleName = songScale = snapshot.songScaleName;
    });

    for (auto& section : sections)
    {
        if (! section.ownScale)
        {
            section.scale = songScale;
            section.rootKey = songRoot;
        }
    }

    const auto index = sections.isEmpty() ? -1 : juce::jlimit (0, sections.size() - 1, snapshot.activeSectionIndex);
    processorRef.commitSectionChain (sections, index, CadrelleProcessor::SelectedSection::apply);

    giveSectionRowChain (sections);

    if (sectionRow.selectedIndex != index)
    {
        sectionRow.selectedIndex = index;
        sectionRow.repaint();
    }

    syncFromProcessor (index >= 0 ? Refresh::full : Refresh::asStored);
    applyPianoRollLayerMode();
}

void CadrelleEditor::stepProgressionHistory (HistoryStep step)
{
    const auto redo = step == HistoryStep::redo;
    auto& source = redo ? progressionHistory.redoStack : progressionHistory.undoStack;
    auto& opposite = redo ? progressionHistory.undoStack : progressionHistory.redoStack;
    const auto current = captureProgressionHistorySnapshot();

    if (source.empty())
        return;

    const auto target = source.back();
    source.pop_back();

    if (! ProgressionUndoRedoHistory::snapshotsMatch (current, target))
    {
        opposite.push_back (current);
        ProgressionUndoRedoHistory::trimToHistoryLimit (opposite);
    }

    applyProgressionHistorySnapshot (target);
    progressionHistory.current = target;
    progressionHistory.hasCurrent = true;
    showStatus (redo ? "Status: Progression redone" : "Status: Progression undone", CadrelleUiColours::colorStatusSuccess());
}

bool CadrelleEditor::isQuestionOpen() const
{
    return confirmationDialog.isVisible() || sectionRenameDialog.isVisible() || sectionScalePopover.isVisible();
}

juce::Component& CadrelleEditor::keyTakerForClickOn (juce::Component& clicked)
{
    // Top-most first. The rename dialog answers Return through its one field.
    const std::pair<juce::Component*, juce::Component*> keyedPanels[] {
        { &sectionRenameDialog, &sectionRenameDialog.nameEditor },
        { &sectionScalePopover, &sectionScalePopover },
        { &chordEditPopover, &chordEditPopover },
        { supportDialog.get(), supportDialog.get() },
        { &helpPanel, &helpPanel },
        { &projectLibrary, &projectLibrary },
    };

    // A menu opened while one of them is open is that panel's own: a combo box's list, a
    // field's length menu.
    const auto inMenu = clicked.findParentComponentOfClass<varnik::PopupMenuPlacement::Host>() != nullptr;

    for (const auto& [panel, taker] : keyedPanels)
        if (panel != nullptr && panel->isVisible() && (inMenu || panel == &clicked || panel->isParentOf (&clicked)))
            return *taker;

    return *this;
}

bool CadrelleEditor::keyPressed (const juce::KeyPress& key)
{
    if (welcomeDialog != nullptr && welcomeDialog->isVisible())
        return true;

    if (key.getKeyCode() == juce::KeyPress::spaceKey)
    {
        // The host's transport key: no widget of the window may keep it.
        giveAwayKeyboardFocus();
        return false;
    }

    if (! isUndoKey (key))
        return false;

    // Nothing changes under an open question, nor on a follower, whose song is its leader's.
    if (isFollower() || isQuestionOpen())
        return true;

    const auto step = key.getModifiers().isShiftDown() ? HistoryStep::redo : HistoryStep::undo;

    if (chordEditPopover.isVisible() && chordEditDraftActive)
        stepChordEditDraftHistory (step);
    else
        stepProgressionHistory (step);

    return true;
}
