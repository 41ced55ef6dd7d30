#include "ChordEditPopover.h"

#include "editor/look/CadrelleUiColours.h"
#include "engine/MusicTheory.h"
#include "kit/theme/ThemeState.h"

// Which children show in which face, and the first pass of the scale-fit and suggestion
// refreshes. The popover's placement, painting and its ranked ideas come with its look.

void ChordEditPopover::setTokenControlsVisible (bool visible)
{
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

    updateContextualSuggestionButtons();
}

void ChordEditPopover::paint (juce::Graphics& g)
{
    PanelComponent::paint (g);
}

void ChordEditPopover::resized() {}

void ChordEditPopover::applyThemeColours()
{
    const auto& palette = varnik::theme::palette();

    // The chips read their colours when they paint; the text buttons keep theirs as ids.
    for (auto* chip : std::initializer_list<juce::TextButton*> { &restChip, &addBeforeChip, &addAfterChip, &removeChip })
    {
        chip->setColour (juce::TextButton::buttonColourId, palette.surface0);
        chip->setColour (juce::TextButton::buttonOnColourId, palette.mauve.withAlpha ((juce::uint8) 0x52));
        chip->setColour (juce::TextButton::textColourOffId, CadrelleUiColours::colorButtonText());
    }

    repaint();
}

void ChordEditPopover::refreshScaleChordSuggestions()
{
    scaleChordSuggestions = ScaleLens::makeChordSuggestions (scaleRoot, scaleName, 7);
    quickChordsButton.setEnabled (! scaleChordSuggestions.empty());
    repaint();
}

void ChordEditPopover::refreshScaleFitHighlights()
{
    if (! hasToken)
        return;

    if (! rebuildingCombos)
        rebuildScaleFitComboItems (rootCombo.getText().trim(), selectedChordQuality(), bassCombo.getText().trim());

    updateContextualSuggestionButtons();
    refreshPadStates();
}

void ChordEditPopover::refreshPadStates()
{
    if (! hasToken)
        return;

    refreshPerformanceControls();
    repaint();
}

void ChordEditPopover::refreshContextualSuggestions()
{
    contextualSuggestions.clear();
    suggestionOffset = 0;
    updateContextualSuggestionButtons();
}

void ChordEditPopover::updateContextualSuggestionButtons()
{
    const auto show = hasToken && ! expertMode;
    const auto count = contextualSuggestions.size();

    for (size_t i = 0; i < suggestionButtons.size(); ++i)
        suggestionButtons[i].setVisible (show && i < count);

    moreIdeasButton.setVisible (show && count > suggestionButtons.size());
}
