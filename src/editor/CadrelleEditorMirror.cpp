/*
 * Copies the processor's stored state into the window's widgets and decides what the status line
 * says. syncFromProcessor reads the section chain and the state, sets the widgets silently so that
 * their listeners do not take the copy for user input, and fills pollCache, the mirror the poll
 * compares with later. Messages given to showStatus set a deadline, and updateTransportDisplay
 * leaves the line alone until it has passed. syncFromProcessorAsOneUndoStep wraps a full refresh
 * so that the history takes it as a single change.
 */
#include "CadrelleEditor.h"

#include "look/CadrelleUiColours.h"
#include "engine/MusicTheory.h"
#include "io/Blanks.h"
#include "kit/theme/ThemeState.h"

// The full copy of the processor's state into the window, the header's song values and the
// status line. A message holds the line for its time; after it the poll shows the compile
// state again.

namespace
{
    using Mode = CadrelleProcessor::OutputLayerMode;

    // The first item with this text wins; a text that no item carries goes into the box as free
    // text. The comparisons before each write leave a box that is already right untouched.
    void selectText (juce::ComboBox& combo, const juce::String& text)
    {
        for (int i = 0; i < combo.getNumItems(); ++i)
        {
            if (combo.getItemText (i) == text)
            {
                if (combo.getSelectedId() != combo.getItemId (i))
                    combo.setSelectedId (combo.getItemId (i), juce::dontSendNotification);

                return;
            }
        }

        if (combo.getText() != text)
            combo.setText (text, juce::dontSendNotification);
    }

    void selectId (juce::ComboBox& combo, int id)
    {
        if (combo.getSelectedId() != id)
            combo.setSelectedId (id, juce::dontSendNotification);
    }

    void setToggle (juce::Button& button, bool on)
    {
        if (button.getToggleState() != on)
            button.setToggleState (on, juce::dontSendNotification);
    }
}

using SectionMode::clampSelection;

//==============================================================================
void CadrelleEditor::showStatus (const juce::String& text, juce::Colour colour, int holdMs)
{
    // A negative hold counts as 0, so the unsigned sum cannot land far in the future. At counter
    // 10000 a hold of 3000 keeps the line until 13000.
    statusHoldUntilMs = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, holdMs);
    writeStatusLine (text, colour);
}

void CadrelleEditor::writeStatusLine (const juce::String& text, juce::Colour colour)
{
    statusLabel.setText (text, juce::dontSendNotification);
    statusLabel.setColour (juce::Label::textColourId, colour);
    placeStatusLine();
}

// Keeps the colour the label has now, so a text that follows a warning is drawn in the warning's
// colour too.
void CadrelleEditor::showStatus (const juce::String& text)
{
    showStatus (text, statusLabel.findColour (juce::Label::textColourId));
}

bool CadrelleEditor::statusHoldHasPassed() const noexcept
{
    // The end is inclusive: a hold of 0 has passed in the same millisecond it was set.
    return juce::Time::getMillisecondCounter() >= statusHoldUntilMs;
}

// Writes the first state that applies, in order of precedence: a pending compile hides the
// feedback, a warning hides "Generating...", and an available update shows only when nothing is
// pending, reported or sounding.
void CadrelleEditor::showCompileState()
{
    const auto quiet = varnik::theme::palette().subtext1;

    if (processorRef.isRecompilePending())
        return writeStatusLine ("Status: Compiling...", quiet);

    const auto feedback = processorRef.getFeedbackForSectionIndex (sectionRow.selectedIndex);

    // Status 2 without messages falls through to the later cases, while status 3 below is reported
    // even when it has no messages to list.
    if (feedback.status == 2 && ! feedback.messages.isEmpty())
        return writeStatusLine ("Status: Warning - Unrecognized: " + feedback.messages.joinIntoString (", "), CadrelleUiColours::colorWarningText());

    if (feedback.status == 3)
    {
        const auto unrecognised = feedback.messages.isEmpty() ? juce::String() : " - Unrecognized: " + feedback.messages.joinIntoString (", ");
        return writeStatusLine ("Status: Using last valid result" + unrecognised, CadrelleUiColours::colorWarningText());
    }

    if (processorRef.chordNotesSounding.load())
        return writeStatusLine ("Status: Generating...", quiet);

    if (processorRef.getUpdateChecker().isUpdateAvailable())
        return refreshUpdateStatus();

    writeStatusLine ("Status: Ready", CadrelleUiColours::colorStatusSuccess());
    statusLabel.setMouseCursor (juce::MouseCursor::NormalCursor);
    statusLabel.setTooltip ({});
}

void CadrelleEditor::updateTransportDisplay()
{
    juce::String songKey, songScale, suggestedBpm;

    processorRef.readStoredState ([&] (const CadrelleProcessor::PersistentState& state)
    {
        songKey = varnik::blanks::trim (state.songRootKey);
        songScale = varnik::blanks::trim (state.songScaleName);
        suggestedBpm = state.currentSuggestedBpm;
    });

    // An empty key shows as C and an empty scale as Major. Only the display falls back; the stored
    // state is not written.
    selectText (keyCombo, songKey.isEmpty() ? juce::String ("C") : songKey);
    selectText (scaleCombo, MusicTheory::normaliseScaleName (songScale.isEmpty() ? juce::String ("Major") : songScale));

    const auto tempo = recommendedBpmContextText (suggestedBpm);
    bpmContextLabel.setText (tempo, juce::dontSendNotification);

    // The layout gives the tempo room only while there is one.
    if (bpmContextLabel.isVisible() != tempo.isNotEmpty())
        layoutChildren();

    // Outside a hold the line is worked out afresh on each call, so a finished compile shows
    // without anyone posting a message.
    if (statusHoldHasPassed())
        showCompileState();
}

//==============================================================================
void CadrelleEditor::syncFromProcessor (Refresh refresh)
{
    ++syncCount;

    auto chain = processorRef.getSectionChain();
    int stored = -1;
    processorRef.readStoredState ([&stored] (const CadrelleProcessor::PersistentState& state) { stored = state.selectedSectionViewIndex; });

    // Judged before the row is given anything new: the view has moved when the row's index differs
    // from the stored one, clamped to the chain, or when the sections themselves differ.
    const auto viewMoved = sectionRow.selectedIndex != clampSelection (stored, chain.size()) || ! (sectionRow.sections == chain);

    const auto fullRefresh = refresh == Refresh::full;

    if (fullRefresh && viewMoved)
        leaveEditsOfAnotherSection();

    // A refresh that is not full keeps the working state, unless there are no sections or the
    // stored selection is negative, since then no selected section is there to keep.
    const auto takesSelectedSection = fullRefresh || chain.isEmpty() || stored < 0;
    ensureSelectedSection (takesSelectedSection ? WorkingState::takeSelectedSection : WorkingState::keep);

    // Read after ensureSelectedSection, so the widgets show what that call left behind and not the
    // chain compared above.
    chain = processorRef.getSectionChain();
    const auto state = processorRef.copyPersistentState();
    auto record = CadrelleProcessor::makeSectionDataFromState (state);

    // A window that just opened shows the active section as it is stored.
    if (! fullRefresh)
        if (const auto active = processorRef.getActiveSectionIndex(); juce::isPositiveAndBelow (active, chain.size()))
            record = chain[active];

    // The false suppresses the editor's change message, so its listeners do not take the copied
    // text for typing.
    if (progressionEditor.getText() != record.progression)
        progressionEditor.setText (record.progression, false);

    refreshProgressionStrip (record.progression);

    // The views show a song replaced whole only once it is compiled. A hover the pointer makes
    // over the chords shown until then names chords of the song before, so it ends with them.
    if (fullRefresh)
    {
        setChordTimelineHoverIndex (-1, ChordTimelineHoverSource::none);
        hoverEndsWithShownChords = true;
    }

    // Ids are the voicing value plus one, because a JUCE combo box keeps id 0 for "nothing
    // selected".
    selectId (bodyVoicingCombo, (int) MusicTheory::voicingTypeFromName (record.bodyVoicing) + 1);
    selectId (shimmerVoicingCombo, (int) MusicTheory::voicingTypeFromName (record.shimmerVoicing) + 1);

    // A stored mode outside 0 to 6 is shown as 0. pollCache receives this reduced value, since
    // mirrorChangedHostValues reduces the mode the same way before it compares.
    const auto outputMode = juce::isPositiveAndBelow (state.outputLayerMode, 7) ? state.outputLayerMode : 0;
    syncOutputLayerButtons ((Mode) outputMode, OutputLayerSync::buttonsOnly);
    applyPianoRollLayerMode();

    const auto syncMode = processorRef.getSyncMode();
    updateSyncModeButtons (syncMode);
    setToggle (bassAddOctaveButton, record.bassAddOctave);

    mirrorMoodGenerator (state);

    setToggle (bassAddFifthButton, record.bassAddFifth);
    setToggle (bodyAddRootButton, record.bodyAddRoot);
    setToggle (bodyAddFifthButton, record.bodyAddFifth);
    setToggle (bodyWithShimmerButton, state.arrangeBodyWithShimmer);

    // Octaves -4 to 4 become ids 1 to 9: -1 gives 4, 0 gives 5, and a stored 6 is held at 4 and
    // gives 9.
    selectId (bassOctaveCombo, juce::jlimit (-4, 4, record.bassOctave) + 5);
    selectId (bodyOctaveCombo, juce::jlimit (-4, 4, record.bodyOctave) + 5);
    selectId (shimmerOctaveCombo, juce::jlimit (-4, 4, record.shimmerOctave) + 5);

    // Has to follow the combo boxes, from which the knobs take their positions.
    syncArrangementKnobsFromComboBoxes();
    updateShimmerControlsEnabledState();
    syncLegatoButtonFromState (record);

    const auto selected = clampSelection (state.selectedSectionViewIndex, chain.size());
    giveSectionRowChain (chain);

    if (sectionRow.selectedIndex != selected)
    {
        sectionRow.selectedIndex = selected;
        sectionRow.repaint();
    }

    updateSectionNameLabel();
    updateSharedEditingControlsForSyncMode();

    // Records what the widgets now show, so the next poll finds no difference. A stale
    // selectedSectionIndex here would make mirrorChangedHostValues start another full sync.
    pollCache.syncMode = (int) syncMode;
    pollCache.outsideLeader = hasActiveExternalLeaderThrottled();
    pollCache.outputLayerMode = outputMode;
    pollCache.bassLegato = state.bassLegato;
    pollCache.bodyLegato = state.bodyLegato;
    pollCache.shimmerLegato = state.shimmerLegato;
    pollCache.bodyVoicing = state.bodyVoicing;
    pollCache.shimmerVoicing = state.shimmerVoicing;
    pollCache.selectedSectionIndex = selected;
    pollCache.filled = true;

    refreshSectionScalePopover();

    // A refresh that runs inside a larger step, with applyingProgressionHistory set, leaves the
    // history to its caller.
    if (! applyingProgressionHistory)
        followHistoryAfterRefresh (refresh);
}

// The inner block ends the guard before the commit, so the history is compared once, after the
// whole refresh, and not while widgets are still changing.
void CadrelleEditor::syncFromProcessorAsOneUndoStep()
{
    {
        const ScopedHistoryGuard guard (*this);
        syncFromProcessor (Refresh::full);
    }

    commitProgressionHistoryIfChanged();
}
