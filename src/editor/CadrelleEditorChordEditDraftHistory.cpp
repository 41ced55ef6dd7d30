#include "CadrelleEditor.h"

#include "look/CadrelleUiColours.h"

// The chord-edit draft's own undo history. A step is the whole draft as text with the open
// chord merged in; only a change of that text is a step, so reopening a chord or moving the
// selection records nothing. The history lives from the draft's first chord to its end.

namespace
{
    constexpr size_t maxDraftHistorySteps = 64;

    void pushTrimmed (std::vector<CadrelleEditor::ChordEditDraftSnapshot>& stack, const CadrelleEditor::ChordEditDraftSnapshot& snapshot)
    {
        stack.push_back (snapshot);

        if (stack.size() > maxDraftHistorySteps)
            stack.erase (stack.begin());
    }
}

CadrelleEditor::ChordEditDraftSnapshot CadrelleEditor::captureChordEditDraftSnapshot() const
{
    std::vector<EditableProgressionToken> tokens;
    int index = -1;

    if (chordEditDraftActive)
    {
        tokens = chordEditDraftTokens;
    }
    else
    {
        juce::String progression;
        processorRef.readStoredState ([&progression] (const CadrelleProcessor::PersistentState& state) { progression = state.progression; });
        tokens = parseProgressionTokens (progression);
    }

    if (chordEditDraftActive && chordEditTokenOpen && chordEditPopover.isVisible())
    {
        const auto text = chordEditPopover.hasToken ? chordEditPopover.buildToken() : juce::String();
        std::vector<EditableProgressionToken> merged;
        int mergedIndex = -1;

        if (text.isNotEmpty() && makeChordEditDraftTokens (chordEditPopover.editIndex, text, merged, mergedIndex))
        {
            tokens = std::move (merged);
            index = mergedIndex;
        }
    }

    const auto open = juce::isPositiveAndBelow (index, tokens.size());
    return { serializeProgressionTokens (tokens), open ? index : -1, open };
}

void CadrelleEditor::commitChordEditDraftHistoryIfChanged()
{
    if (applyingChordEditSnapshot || ! chordEditDraftActive)
        return;

    const auto snapshot = captureChordEditDraftSnapshot();

    if (! hasChordEditBaseline)
    {
        chordEditUndoSnapshots.clear();
        chordEditRedoSnapshots.clear();
        hasChordEditBaseline = true;
    }
    else if (snapshot.text != chordEditBaseline.text)
    {
        pushTrimmed (chordEditUndoSnapshots, chordEditBaseline);
        chordEditRedoSnapshots.clear();
    }

    // An equal text records nothing, but the open chord's place follows the latest state.
    chordEditBaseline = snapshot;
}

void CadrelleEditor::stepChordEditDraftHistory (HistoryStep step)
{
    const auto redo = step == HistoryStep::redo;
    auto& source = redo ? chordEditRedoSnapshots : chordEditUndoSnapshots;
    auto& opposite = redo ? chordEditUndoSnapshots : chordEditRedoSnapshots;

    if (! chordEditDraftActive || source.empty())
        return;

    const auto current = captureChordEditDraftSnapshot();
    const auto target = source.back();
    source.pop_back();

    // A step back to what is shown already would make the way forward a step that does nothing.
    if (current.text != target.text)
        pushTrimmed (opposite, current);

    applyChordEditDraftHistorySnapshot (target);
    chordEditBaseline = captureChordEditDraftSnapshot();
    hasChordEditBaseline = true;
    showStatus (redo ? "Status: Chord edit redone" : "Status: Chord edit undone", CadrelleUiColours::colorStatusSuccess());
}

void CadrelleEditor::applyChordEditDraftHistorySnapshot (const ChordEditDraftSnapshot& snapshot)
{
    const juce::ScopedValueSetter<bool> applying (applyingChordEditSnapshot, true);

    chordEditDraftTokens = parseProgressionTokens (snapshot.text);
    chordEditDraftActive = true;
    chordEditDraftChanged = true;
    chordEditInsertAnchor = -1;
    chordEditInsertBefore = false;
    applyPianoRollLayerMode();

    const auto index = snapshot.tokenIndex;

    // A chord the grammar left as raw text has no controls to open on: the step shows the list.
    if (snapshot.tokenOpen && juce::isPositiveAndBelow (index, chordEditDraftTokens.size())
        && chordEditDraftTokens[(size_t) index].structured)
    {
        const auto token = chordEditDraftTokens[(size_t) index];
        chordEditTokenText = token.text;
        chordEditTokenIndex = index;
        chordEditTokenOpen = true;
        applyChordEditContext (chordEditDraftTokens, index, ChordEditPlace::onChord);
        chordEditPopover.open (index, token, ChordEditPopover::Opening::inPlace);
        updateChordEditPreview (index, token.text);
    }
    else
    {
        chordEditTokenOpen = false;
        chordEditTokenIndex = -1;
        chordEditTokenText = {};
        renderChordEditPreview();
        setTimelineSelection (-1);
        setChordTimelineHoverIndex (-1, ChordTimelineHoverSource::none);
        chordEditPopover.openEmptyState();
    }

    layoutChildren();
}
