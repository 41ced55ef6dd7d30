#include "CadrelleEditor.h"

// Hearing a chord in its place: the chord before it for 800 ms, the chord for 1500 ms and the
// chord after it for 800 ms, stepped by timer 4. Rests, rejected chords and chords beyond the
// progression are left out.

void CadrelleEditor::auditionChordInContext (int index, const juce::String& tokenText)
{
    stopSuggestionAudition();

    if (isFollower() || ! chordEditDraftActive || ! chordEditTokenOpen)
        return;

    std::vector<EditableProgressionToken> tokens;
    int slot = -1;

    if (! makeChordEditDraftTokens (index, tokenText, tokens, slot))
        return;

    const auto rendered = processorRef.makePianoRollRenderDataForProgression (serializeProgressionTokens (tokens));

    for (const auto& [offset, durationMs] : { std::pair { -1, 800 }, std::pair { 0, 1500 }, std::pair { 1, 800 } })
    {
        const auto chord = slot + offset;

        if (juce::isPositiveAndBelow (chord, rendered.chords.size()) && juce::isPositiveAndBelow (chord, rendered.channelNotes.size())
            && rendered.chords[(size_t) chord].valid)
            suggestionAuditionSteps.push_back ({ rendered.channelNotes[(size_t) chord], durationMs });
    }

    suggestionAuditionStepIndex = 0;

    if (suggestionAuditionSteps.empty())
        return stopSuggestionAudition();

    processorRef.previewArrangementChannelNotes (suggestionAuditionSteps.front().layerNotes, 100);
    startTimer (4, suggestionAuditionSteps.front().durationMs);
}

void CadrelleEditor::advanceSuggestionAudition()
{
    if (++suggestionAuditionStepIndex >= suggestionAuditionSteps.size())
        return stopSuggestionAudition();

    const auto& step = suggestionAuditionSteps[suggestionAuditionStepIndex];
    processorRef.previewArrangementChannelNotes (step.layerNotes, 100);
    startTimer (4, step.durationMs);
}

void CadrelleEditor::stopSuggestionAudition()
{
    stopTimer (4);

    if (suggestionAuditionSteps.empty())
        return;

    suggestionAuditionSteps.clear();
    suggestionAuditionStepIndex = 0;
    sendPreviewStop();
}
