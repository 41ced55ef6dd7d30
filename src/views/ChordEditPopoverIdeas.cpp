/*
 * Builds the ranked chord ideas for the current slot and maps one page of them onto the suggestion
 * buttons. refreshContextualSuggestions replaces the list and goes back to its first page, then
 * calls updateContextualSuggestionButtons. That second step only reads the list, the page offset
 * and the draft, so it can run alone when the selection or the mode changes.
 */
#include "ChordEditPopover.h"
#include "ChordIdeas.h"

// The Easy face's five idea buttons: the list behind them, made for the slot the owner
// described, and the page of it they show.

namespace
{
    enum IdeaRole : int
    {
        plainIdea = 0,
        bestFit = 1,
        currentChord = 2,
        outsideKey = 3
    };

    const juce::String useOrHear { "Click to use, hold to hear it in context." };
}

void ChordEditPopover::refreshContextualSuggestions()
{
    // Cleared before the key lookup, so a scale without a known key leaves an empty list, not the
    // previous key's ideas.
    contextualSuggestions.clear();
    suggestionOffset = 0;

    if (const auto key = ChordIdeas::findKey (scaleRoot, scaleName))
    {
        const auto slot = ChordIdeas::describeSlot (*key, contextTokens, contextIndex, contextReplacesChord, moodName);
        contextualSuggestions = ChordIdeas::makeIdeas (*key, slot, moodGenerator.rankChordCandidates (slot.ranking));
    }

    updateContextualSuggestionButtons();
}

void ChordEditPopover::updateContextualSuggestionButtons()
{
    const auto show = hasToken && ! expertMode;
    const auto count = contextualSuggestions.size();
    const auto root = rootCombo.getText().trim();
    const auto quality = selectedChordQuality();
    const auto rest = restChip.getToggleState();

    for (size_t i = 0; i < suggestionButtons.size(); ++i)
    {
        auto& button = suggestionButtons[i];
        button.setVisible (show && i < count);

        // This test also keeps the modulo below from dividing by zero. With 7 ideas and an offset
        // of 5, the five buttons show entries 5, 6, 0, 1 and 2.
        if (i < count)
        {
            // The page wraps, so entry 0, the best fit, may show on any button.
            const auto m = (size_t) ((i + suggestionOffset) % count);
            const auto& idea = contextualSuggestions[m];
            const auto isCurrent = idea.root == root && idea.quality == quality && ! rest;

            // The order decides the role when several apply: the chord in use hides the best fit
            // mark, and the best fit hides the outside mark.
            button.role = isCurrent ? currentChord : m == 0 ? bestFit : idea.outsideKey ? outsideKey : plainIdea;
            button.setButtonText (idea.label + " " + idea.chordSymbol);
            button.label = idea.label;
            button.chordSymbol = idea.chordSymbol;
            button.reason = idea.reason;
            button.setTooltip (idea.reason.isEmpty() ? useOrHear : idea.reason + ". " + useOrHear);
            button.setToggleState (isCurrent, juce::dontSendNotification);
        }
        else
        {
            button.role = plainIdea;
            button.setButtonText ({});
            button.label = {};
            button.chordSymbol = {};
            button.reason = {};
            button.setTooltip ({});
            button.setToggleState (false, juce::dontSendNotification);
        }

        button.repaint();
    }

    moreIdeasButton.setVisible (show && count > suggestionButtons.size());
    repaint();
}
