/*
 * Keeps a list of draft tokens and one open chord side by side, and shows the two merged in the
 * piano roll and the progression strip. Opening a chord marks the draft active and draws it, an
 * edit redraws a merged copy, and folding stores that copy as the new list. Merging goes through
 * makeChordEditDraftTokens and drawing through showDraftPreview. A draft ends by writing tokens to
 * the processor or by dropping them and showing the stored progression again.
 */
#include "CadrelleEditor.h"

#include "look/CadrelleUiColours.h"

// The chord-edit draft: while the popover is open the timeline shows a draft of the active
// section's progression, rendered by the processor with the current arrangement, and nothing
// reaches the processor until "Apply & Close". The chord open in the popover is kept apart from
// the draft list until it is merged, so an edit of it can be previewed and undone without
// touching the list. Its undo history is in CadrelleEditorChordEditDraftHistory.cpp.

void CadrelleEditor::beginChordEditPreview (std::vector<EditableProgressionToken> tokens, int index, const juce::String& tokenText)
{
    // Opening another chord of a running draft continues the same history.
    if (! hasChordEditBaseline)
    {
        chordEditUndoSnapshots.clear();
        chordEditRedoSnapshots.clear();
        // Serialized before the move below empties the list. A new chord is not in this text yet,
        // so its first preview differs from the baseline and becomes a step that undo can take
        // back.
        chordEditBaseline = { serializeProgressionTokens (tokens), -1, false };
        hasChordEditBaseline = true;
    }

    chordEditDraftTokens = std::move (tokens);
    chordEditTokenText = tokenText;
    chordEditTokenIndex = index;
    chordEditDraftActive = true;
    chordEditTokenOpen = true;
    applyPianoRollLayerMode();
    updateChordEditPreview (index, tokenText);
}

// Merges what the popover holds now, not the stored chordEditTokenText, and closes the chord, so a
// second call does nothing. The insert anchor must still be in place here because the merge reads
// it. If the merge refuses the index, the chord stays open and the list is unchanged.
void CadrelleEditor::materializeCurrentChordEditDraft()
{
    if (isFollower() || ! chordEditDraftActive || ! chordEditTokenOpen)
        return;

    const auto text = chordEditPopover.hasToken ? chordEditPopover.buildToken() : juce::String();

    // An empty token is invisible in the progression text and would move every later chord
    // one place: the open chord is dropped instead, and the list stays as it was.
    if (text.isEmpty())
    {
        chordEditTokenIndex = -1;
        chordEditTokenText = {};
    }
    else
    {
        std::vector<EditableProgressionToken> merged;
        int index = -1;

        if (! makeChordEditDraftTokens (chordEditPopover.editIndex, text, merged, index))
            return;

        chordEditDraftTokens = std::move (merged);
        chordEditTokenText = text;
        chordEditTokenIndex = index;
        chordEditDraftChanged = true;
    }

    chordEditTokenOpen = false;
    // Left set, the anchor would make the next merge insert a chord where it should replace one.
    chordEditInsertAnchor = -1;
    chordEditInsertBefore = false;
    renderChordEditPreview();
    setTimelineSelection (-1);
    setChordTimelineHoverIndex (-1, ChordTimelineHoverSource::none);
}

void CadrelleEditor::renderChordEditPreview()
{
    showDraftPreview (chordEditDraftTokens);
}

// Draws a merged copy and leaves chordEditDraftTokens alone, so repeated edits of an inserted
// chord start from the list without it and do not pile up.
void CadrelleEditor::updateChordEditPreview (int index, const juce::String& tokenText)
{
    if (isFollower() || ! chordEditDraftActive || ! chordEditTokenOpen)
        return;

    std::vector<EditableProgressionToken> merged;
    int resolved = -1;

    if (! makeChordEditDraftTokens (index, tokenText, merged, resolved))
        return;

    showDraftPreview (merged);
    chordEditTokenIndex = resolved;
    setTimelineSelection (resolved);
    // showDraftPreview has just refilled chordEditPreviewChords, so this bound is the merged
    // draft's; an index past the rendered chords hovers nothing.
    setChordTimelineHoverIndex (resolved < (int) chordEditPreviewChords.size() ? resolved : -1, ChordTimelineHoverSource::strip);
    commitChordEditDraftHistoryIfChanged();
}

// Copies the draft list and puts the token in by one of three ways: inserted beside the anchor, in
// place of the chord at index, or appended. outIndex tells where it went; on false, out is just
// the unmerged copy.
bool CadrelleEditor::makeChordEditDraftTokens (int index, const juce::String& tokenText, std::vector<EditableProgressionToken>& out, int& outIndex) const
{
    out = chordEditDraftTokens;
    auto token = parseProgressionToken (tokenText);
    outIndex = index;
    const auto count = (int) out.size();

    if (chordEditInsertAnchor >= 0)
    {
        // With 4 chords and anchor 1, before gives 1 and after gives 2; the passed index plays no
        // part. The cap keeps the insert within a shorter list: 2 chords and anchor 3 give 2, the
        // end.
        outIndex = juce::jmin (count, chordEditInsertAnchor + (chordEditInsertBefore ? 0 : 1));
        out.insert (out.begin() + outIndex, std::move (token));
        return true;
    }

    if (juce::isPositiveAndBelow (index, count))
    {
        out[(size_t) index] = std::move (token);
        return true;
    }

    // With 4 chords, index 4 appends, while -1 or 5 is refused.
    if (index != count)
        return false;

    out.push_back (std::move (token));
    return true;
}

void CadrelleEditor::deleteChordEditPreviewToken (int index)
{
    if (isFollower() || ! chordEditDraftActive)
        return;

    // The index counts in the list with the open chord merged in.
    materializeCurrentChordEditDraft();

    // Tested after the fold, which can make the list one chord longer.
    if (! juce::isPositiveAndBelow (index, chordEditDraftTokens.size()))
        return;

    chordEditDraftTokens.erase (chordEditDraftTokens.begin() + index);
    showDraftWithNoChordOpen ("Status: Chord removed from draft");
}

// Clears chordEditTokenOpen first, so the history step taken near the end holds the list alone and
// not what the popover had.
void CadrelleEditor::showDraftWithNoChordOpen (const juce::String& statusText)
{
    chordEditTokenOpen = false;
    chordEditDraftChanged = true;
    chordEditInsertAnchor = -1;
    chordEditInsertBefore = false;
    renderChordEditPreview();
    chordEditTokenIndex = -1;
    chordEditTokenText = {};
    setTimelineSelection (-1);
    setChordTimelineHoverIndex (-1, ChordTimelineHoverSource::none);
    chordEditPopover.openEmptyState();
    commitChordEditDraftHistoryIfChanged();
    showStatus (statusText, CadrelleUiColours::colorStatusSuccess());
    layoutChildren();
}

// Taking the tokens by value keeps them whole when the caller passes chordEditDraftTokens, which
// the clearing below empties.
void CadrelleEditor::setProgressionFromTokens (std::vector<EditableProgressionToken> tokens, const juce::String& statusText)
{
    if (isFollower())
        return;

    // The stored progression is still the old one here, so the timeline is not restored from it;
    // the strip gets the new text below.
    clearChordEditPreview (Timeline::leave);

    const auto text = serializeProgressionTokens (tokens);
    progressionEditor.setText (text, false);
    processorRef.setProgression (text);
    refreshProgressionStrip (text);
    syncToActiveSection();
    commitProgressionHistoryIfChanged();

    chordEditPopover.setVisible (false);
    chordEditScrim.setVisible (false);
    applyPianoRollLayerMode();
    showStatus (statusText, CadrelleUiColours::colorStatusSuccess());
}

void CadrelleEditor::clearChordEditPreview (Timeline timeline)
{
    // Read before the reset: only a draft that was running has to be replaced on the timeline.
    const auto wasActive = chordEditDraftActive;
    chordEditDraftActive = false;
    chordEditTokenOpen = false;
    chordEditDraftChanged = false;
    chordEditDraftTokens.clear();
    chordEditTokenText = {};
    chordEditTokenIndex = -1;
    chordEditPreviewChords.clear();
    chordEditPreviewLayerNotes.clear();
    pianoRoll.previewLayerNotes.clear();
    chordEditUndoSnapshots.clear();
    chordEditRedoSnapshots.clear();
    chordEditBaseline = {};
    hasChordEditBaseline = false;

    if (pianoRoll.selectedChordIndex != -1)
    {
        pianoRoll.selectedChordIndex = -1;
        pianoRoll.repaint();
    }

    applyPianoRollLayerMode();

    if (timeline == Timeline::leave)
        return;

    chordEditInsertAnchor = -1;
    chordEditInsertBefore = false;

    if (! wasActive)
        return;

    juce::String progression;
    processorRef.readStoredState ([&progression] (const CadrelleProcessor::PersistentState& state) { progression = state.progression; });
    refreshProgressionStrip (progression);

    // The compiled chords of the section on screen, as the poll shows them.
    feedTimelineViews();
    setChordTimelineHoverIndex (-1, ChordTimelineHoverSource::none);
}

void CadrelleEditor::closeChordProgressionEditorForAcceptedState()
{
    stopTimer (3);
    chordPress = {};

    // An empty command ends a held chord and any other preview still sounding.
    processorRef.publishPreviewCommand ({}, 0, CadrelleProcessor::PreviewNotes::allOff);

    progressionPanel.setVisible (false);
    chordEditPopover.setVisible (false);
    chordEditScrim.setVisible (false);
    clearChordEditPreview (Timeline::restore);
    setTimelineSelection (-1);
    setChordTimelineHoverIndex (-1, ChordTimelineHoverSource::none);
}

// Runs the action at once when no panel, popover or draft is open. Otherwise the action moves into
// the dialog's callback; a null action just closes the chord editor there.
void CadrelleEditor::confirmAbandonChordProgressionEditorThen (std::function<void()> action)
{
    if (! progressionPanel.isVisible() && ! chordEditPopover.isVisible() && ! chordEditDraftActive)
    {
        if (action != nullptr)
            action();

        return;
    }

    // The question may be answered after the window closed.
    juce::Component::SafePointer<CadrelleEditor> safeEditor (this);
    confirmationDialog.open ("Abandon Chord Edit", "Opening this dialog will abandon your current chord editor changes.", "Abandon",
                             [safeEditor, action = std::move (action)]
                             {
                                 if (safeEditor == nullptr)
                                     return;

                                 // The draft goes first, so the action starts from the accepted
                                 // state.
                                 safeEditor->closeChordProgressionEditorForAcceptedState();

                                 if (action != nullptr)
                                     action();
                             });
    layoutChildren();
}

void CadrelleEditor::rerenderChordEditDraft()
{
    if (chordEditTokenOpen && chordEditPopover.isVisible())
        updateChordEditPreview (chordEditPopover.editIndex, chordEditPopover.buildToken());
    else
        renderChordEditPreview();
}

void CadrelleEditor::showDraftPreview (const std::vector<EditableProgressionToken>& tokens)
{
    auto rendered = processorRef.makePianoRollRenderDataForProgression (serializeProgressionTokens (tokens));
    chordEditPreviewChords = std::move (rendered.chords);
    chordEditPreviewLayerNotes = std::move (rendered.channelNotes);

    // The views now show the draft: the next feed of compiled chords must replace it.
    lastTimelineFeed.draftShown = true;
    pianoRoll.setChords (chordEditPreviewChords);
    pianoRoll.previewLayerNotes = chordEditPreviewLayerNotes;
    pianoRoll.recalculateSize();
    pianoRoll.repaint();
    refreshPianoRollChordInfos (tokens);

    progressionStrip.tokens = tokens;

    // A shorter draft can leave the selection past its end: index 3 with 3 tokens becomes -1, no
    // selection.
    if (progressionStrip.selectedChordIndex >= (int) tokens.size())
        progressionStrip.selectedChordIndex = -1;

    progressionStrip.chordTimings = ProgressionStripComponent::timingsOf (chordEditPreviewChords);
    progressionStrip.repaint();
}

// Each view's own field is passed by reference, so a view repaints only when its index really
// changes.
void CadrelleEditor::setTimelineSelection (int index)
{
    const auto select = [index] (juce::Component& view, int& selected)
    {
        if (selected == index)
            return;

        selected = index;
        view.repaint();
    };

    select (progressionStrip, progressionStrip.selectedChordIndex);
    select (pianoRoll, pianoRoll.selectedChordIndex);
}

// For a new chord the index is the slot it will take: to insert after chord 2 the caller passes 3,
// and contextReplacesChord is false. Suggestions are refreshed last, once the key, tokens and
// index are in place.
void CadrelleEditor::applyChordEditContext (const std::vector<EditableProgressionToken>& tokens, int index, ChordEditPlace place)
{
    juce::String root, scale;
    processorRef.readStoredState ([&] (const CadrelleProcessor::PersistentState& state)
    {
        root = state.currentRootKey;
        scale = state.currentScaleName;
    });

    auto& popover = chordEditPopover;
    popover.setScaleLensDefaults (root, scale);
    popover.moodName = moodGenerator.moodCombo.getText();
    popover.contextTokens = tokens;
    popover.contextIndex = index;
    popover.contextReplacesChord = place == ChordEditPlace::onChord;
    popover.suggestionOffset = 0;
    popover.refreshContextualSuggestions();
}
