#include "CadrelleEditor.h"

#include "look/CadrelleUiColours.h"
#include "engine/MusicTheory.h"
#include "engine/ScaleLens.h"
#include "io/Blanks.h"
#include "kit/theme/ThemeState.h"

// Opening the chord edit popover on a chord, on a new chord at the end, or on a new chord
// before or after another. Each opening folds a chord still open into the draft first, so
// one draft and one undo history run across every chord edited before "Apply & Close".

std::vector<EditableProgressionToken> CadrelleEditor::beginChordEditOpening()
{
    if (moodGenerator.isVisible())
    {
        moodGenerator.setVisible (false);
        processorRef.setMoodGeneratorVisible (false);
    }

    if (chordEditDraftActive)
    {
        materializeCurrentChordEditDraft();
        return chordEditDraftTokens;
    }

    juce::String progression;
    processorRef.readStoredState ([&progression] (const CadrelleProcessor::PersistentState& state) { progression = state.progression; });
    return parseProgressionTokens (progression);
}

void CadrelleEditor::openChordEditorOn (std::vector<EditableProgressionToken> tokens, int index, const EditableProgressionToken& token,
                                        int contextIndex, ChordEditPlace place)
{
    setStripSelection (index);
    applyChordEditContext (tokens, contextIndex, place);
    chordEditPopover.open (index, token, place == ChordEditPlace::beside ? ChordEditPopover::Opening::insertion
                                                                         : ChordEditPopover::Opening::inPlace);
    beginChordEditPreview (std::move (tokens), index, token.text);
    layoutChildren();
}

void CadrelleEditor::openChordEditorForIndex (int index)
{
    if (isFollower())
        return;

    // The popover already edits that chord.
    if (chordEditDraftActive && chordEditTokenOpen && chordEditInsertAnchor < 0 && index == chordEditTokenIndex)
        return;

    auto tokens = beginChordEditOpening();
    chordEditInsertAnchor = -1;
    chordEditInsertBefore = false;

    if (! juce::isPositiveAndBelow (index, tokens.size()))
        return;

    const auto token = tokens[(size_t) index];

    if (! token.structured)
    {
        openProgressionTextPanel();
        showStatus ("Status: Opened text editor for advanced chord syntax", varnik::theme::palette().subtext1, 0);
        return;
    }

    openChordEditorOn (std::move (tokens), index, token, index, ChordEditPlace::onChord);
}

void CadrelleEditor::openChordEditorForAppend()
{
    if (isFollower())
        return;

    auto tokens = beginChordEditOpening();
    chordEditInsertAnchor = -1;
    chordEditInsertBefore = false;

    const auto count = (int) tokens.size();
    openChordEditorOn (std::move (tokens), count, makeDefaultAddToken(), count, ChordEditPlace::afterLast);
}

void CadrelleEditor::openChordEditorForInsert (int index, bool before)
{
    if (isFollower())
        return;

    auto tokens = beginChordEditOpening();

    if (! juce::isPositiveAndBelow (index, tokens.size()))
        return openChordEditorForAppend();

    chordEditInsertAnchor = index;
    chordEditInsertBefore = before;
    openChordEditorOn (std::move (tokens), index, makeDefaultAddToken(), before ? index : index + 1, ChordEditPlace::beside);
}

EditableProgressionToken CadrelleEditor::makeDefaultAddToken() const
{
    juce::String root, scale;
    processorRef.readStoredState ([&] (const CadrelleProcessor::PersistentState& state)
    {
        root = varnik::blanks::trim (state.currentRootKey);
        scale = state.currentScaleName;
    });

    if (MusicTheory::pitchClassForNote (root) < 0)
        root = "C";

    // The key's first chord, or its bare root when the scale gives none.
    const auto suggestions = ScaleLens::makeChordSuggestions (root, scale, 1);
    return parseProgressionToken (suggestions.empty() ? root : suggestions.front().root + suggestions.front().quality);
}
