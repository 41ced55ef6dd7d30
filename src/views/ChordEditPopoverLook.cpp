#include "ChordEditPopover.h"

#include "editor/look/CadrelleUiColours.h"
#include "engine/MusicTheory.h"
#include "kit/theme/ThemeState.h"

// Which children show in which face. The popover's placement and painting come with its look.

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
