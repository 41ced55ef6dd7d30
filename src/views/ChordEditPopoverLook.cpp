/*
 * Shows or hides the children according to the given flag, expertMode and insertMode. It changes
 * no bounds, and the last call narrows the result for the idea buttons.
 */
#include "ChordEditPopover.h"

#include "look/CadrelleUiColours.h"
#include "engine/MusicTheory.h"
#include "kit/theme/ThemeState.h"

// Which children show in which face: a token or none, Easy or Expert, editing or inserting.

void ChordEditPopover::setTokenControlsVisible (bool visible)
{
    // The combos stay hidden even with a token: they hold the draft's choices, which other methods
    // read as text.
    for (auto* combo : { &rootCombo, &qualityCombo, &extensionCombo, &bassCombo })
        combo->setVisible (false);

    for (auto* child : std::initializer_list<juce::Component*> { &shorterButton, &durationEditor, &longerButton, &restChip, &easyButton, &expertButton, &holdToPreviewButton })
        child->setVisible (visible);

    for (auto& chip : bassChips)
        chip.setVisible (visible);

    quickChordsButton.setVisible (visible && expertMode);

    for (auto& button : rootButtons)
        button.setVisible (visible && expertMode);
    for (auto& button : qualityPadButtons)
        button.setVisible (visible && expertMode);
    for (auto& button : extensionButtons)
        button.setVisible (visible && expertMode);

    for (auto& button : suggestionButtons)
        button.setVisible (visible && ! expertMode);

    for (auto* chip : { &addBeforeChip, &addAfterChip, &removeChip })
        chip->setVisible (visible && ! insertMode);

    // Must come last: it hides idea buttons that have no idea, which the loop above has just
    // shown.
    updateContextualSuggestionButtons();
}
