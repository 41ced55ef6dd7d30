#include "ChordEditPopover.h"

#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeState.h"

// The colours the popover hands its children as colour ids, for the editor's look to draw
// them with. The chips, the ideas and the chord button read the palette when they paint and
// take nothing here.

namespace
{
    /** A pick of the grid: quiet when off, a mauve tint when on, its label readable on both. */
    void colourChip (juce::TextButton& button)
    {
        const auto& palette = varnik::theme::palette();
        const auto on = palette.mauve.withAlpha ((juce::uint8) 0x52);

        button.setColour (juce::TextButton::buttonColourId, palette.surface0);
        button.setColour (juce::TextButton::buttonOnColourId, on);
        button.setColour (juce::TextButton::textColourOffId, CadrelleUiColours::colorButtonText());
        button.setColour (juce::TextButton::textColourOnId, CadrelleUiColours::buttonLabel (palette.text, on, { palette.mantle, palette.base }, 1.0f));
    }
}

void ChordEditPopover::applyThemeColours()
{
    const auto& palette = varnik::theme::palette();

    for (auto* mode : { &easyButton, &expertButton })
        CadrelleUiColours::styleSegment (*mode, palette.subtext1);

    for (auto* combo : { &rootCombo, &qualityCombo, &extensionCombo, &bassCombo })
    {
        combo->setColour (juce::ComboBox::backgroundColourId, palette.surface0);
        combo->setColour (juce::ComboBox::outlineColourId, palette.surface2);
        combo->setColour (juce::ComboBox::textColourId, palette.text);
        combo->setColour (juce::ComboBox::arrowColourId, palette.mauve.withAlpha ((juce::uint8) 0xC7));
    }

    // The length field sits in the frame the popover paints, so it draws none of its own.
    durationEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    durationEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    durationEditor.setColour (juce::TextEditor::textColourId, palette.text);
    durationEditor.setColour (juce::TextEditor::focusedOutlineColourId, palette.mauve);
    durationEditor.applyColourToAllText (palette.text);

    applyButton.setColour (juce::TextButton::buttonColourId, palette.surface0);
    applyButton.setColour (juce::TextButton::textColourOffId, CadrelleUiColours::colorButtonPrimaryText());
    cancelButton.setColour (juce::TextButton::buttonColourId, palette.surface0);
    cancelButton.setColour (juce::TextButton::textColourOffId, CadrelleUiColours::colorButtonText());

    for (auto& button : rootButtons)
        colourChip (button);
    for (auto& button : qualityPadButtons)
        colourChip (button);
    for (auto& button : extensionButtons)
        colourChip (button);
    colourChip (quickChordsButton);

    for (auto* step : { &shorterButton, &longerButton })
    {
        step->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        step->setColour (juce::TextButton::textColourOffId, palette.subtext1);
    }

    quickChordsButton.setColour (juce::TextButton::textColourOffId, CadrelleUiColours::colorButtonDimText (0.88f));
    moreIdeasButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    moreIdeasButton.setColour (juce::TextButton::textColourOffId, CadrelleUiColours::colorAccentText());

    // The scale-fit colours follow the theme; the combo items themselves stay as they are.
    {
        const juce::ScopedValueSetter<bool> keepItems (rebuildingCombos, true);
        refreshScaleFitHighlights();
    }

    repaint();
}
