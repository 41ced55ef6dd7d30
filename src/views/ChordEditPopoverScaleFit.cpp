#include "ChordEditPopover.h"

#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeState.h"

// Whether each choice on screen fits the popover's key: tooltips and a dimmer text for the
// root buttons, pads and extension chips, coloured items in the combo menus, and the key's
// own chords behind the quick chords button. A choice outside the key keeps working; it is
// marked, never disabled for that reason.

namespace
{
    /** The family's row with that extension, if the family has one. */
    std::optional<ChordEditPopover::ChordQualityChoice> familyRow (const juce::String& family, const juce::String& extension)
    {
        for (const auto& row : ChordEditPopover::chordQualityChoices())
            if (row.baseQuality == family && row.extension == extension)
                return row;

        return std::nullopt;
    }

    juce::String fitText (const juce::String& choice, bool fits, const juce::String& keyName)
    {
        return choice + (fits ? " fits " : " is outside ") + keyName;
    }

    juce::Colour fitColour (bool fits)
    {
        return fits ? CadrelleUiColours::colorButtonText() : CadrelleUiColours::colorPadOutsideScaleText();
    }

    /** An extension the family lacks cannot be chosen, so it has nothing to be outside of. */
    bool extensionFits (const ChordEditPopover& popover, const juce::String& root, const juce::String& family, const juce::String& extension)
    {
        const auto row = familyRow (family, extension);
        return ! row || ScaleLens::qualityFitsScale (popover.scaleRoot, popover.scaleName, root, row->quality);
    }

    void showFit (juce::TextButton& button, const juce::String& choice, bool fits, const juce::String& keyName)
    {
        button.setTooltip (fitText (choice, fits, keyName));
        button.setColour (juce::TextButton::textColourOffId, fitColour (fits));
    }
}

juce::String ChordEditPopover::currentScaleDisplayName() const
{
    return scaleRoot + " " + scaleName;
}

bool ChordEditPopover::isCommonExtension (const juce::String& extension)
{
    return commonExtensionChoices().contains (extension);
}

//==============================================================================
void ChordEditPopover::refreshScaleChordSuggestions()
{
    scaleChordSuggestions = ScaleLens::makeChordSuggestions (scaleRoot, scaleName, 7);

    const auto keyName = currentScaleDisplayName();
    const auto caption = "Quick chords in " + keyName;

    if (quickChordsButton.getButtonText() != caption)
        quickChordsButton.setButtonText (caption);

    quickChordsButton.setEnabled (! scaleChordSuggestions.empty());
    quickChordsButton.setTooltip ("Choose a chord from " + keyName);

    // The caption's width may move the controls beside it.
    if (getWidth() > 0)
        resized();

    repaint();
}

void ChordEditPopover::refreshScaleFitHighlights()
{
    if (! hasToken)
        return;

    if (! rebuildingCombos)
        rebuildScaleFitComboItems (rootCombo.getText().trim(), selectedChordQuality(), bassCombo.getText().trim());

    const auto root = rootCombo.getText().trim();
    const auto family = qualityCombo.getText().trim();
    const auto noteFits = [this] (const juce::String& note) { return noteFitsScale (note); };

    colourComboItemsForScaleFit (rootCombo, noteFits);
    colourComboItemsForScaleFit (bassCombo, noteFits);
    colourComboItemsForScaleFit (qualityCombo, [this, root] (const juce::String& quality)
    {
        return ScaleLens::qualityFitsScale (scaleRoot, scaleName, root, quality);
    });
    colourComboItemsForScaleFit (extensionCombo, [this, root, family] (const juce::String& extension)
    {
        return extensionFits (*this, root, family, extension);
    });

    for (auto* combo : { &rootCombo, &bassCombo, &qualityCombo, &extensionCombo })
        colourComboTextForScaleFit (*combo);

    updateContextualSuggestionButtons();
    refreshPadStates();
}

void ChordEditPopover::colourComboItemsForScaleFit (juce::ComboBox& combo, const std::function<bool (const juce::String&)>& fits)
{
    const auto outside = CadrelleUiColours::colorHarmonyOutsideScale().withAlpha ((juce::uint8) 0xDB);

    for (juce::PopupMenu::MenuItemIterator items (*combo.getRootMenu(), true); items.next();)
    {
        auto& item = items.getItem();

        // Headings, separators and "None" choose no note, so they are never outside.
        if (item.itemID == 0 || item.text == "None")
            continue;

        // A colour of 0 leaves the menu's own text colour.
        item.colour = fits (item.text) ? juce::Colour() : outside;
    }
}

void ChordEditPopover::colourComboTextForScaleFit (juce::ComboBox& combo)
{
    // The displayed choice always reads in the normal colour; only the menu marks the outside.
    combo.setColour (juce::ComboBox::textColourId, varnik::theme::palette().text);
    combo.repaint();
}

void ChordEditPopover::refreshPadStates()
{
    if (! hasToken)
        return;

    const auto enabled = ! restChip.getToggleState();
    const auto keyName = currentScaleDisplayName();
    const auto root = rootCombo.getText().trim();
    const auto family = qualityCombo.getText().trim();
    const auto extension = extensionCombo.getText().trim();

    for (size_t i = 0; i < rootButtons.size(); ++i)
    {
        const auto& note = rootChoices()[(int) i];
        rootButtons[i].setEnabled (enabled);
        rootButtons[i].setToggleState (note == root, juce::dontSendNotification);
        showFit (rootButtons[i], note, noteFitsScale (note), keyName);
    }

    for (size_t i = 0; i < qualityPadButtons.size(); ++i)
    {
        const auto& pad = qualityPadChoices()[i];
        qualityPadButtons[i].setEnabled (enabled);
        qualityPadButtons[i].setToggleState (pad.quality == family, juce::dontSendNotification);
        showFit (qualityPadButtons[i], pad.label, ScaleLens::qualityFitsScale (scaleRoot, scaleName, root, pad.quality), keyName);
    }

    const auto& common = commonExtensionChoices();

    for (int i = 0; i < common.size(); ++i)
    {
        auto& chip = extensionButtons[(size_t) i];
        const auto hasRow = familyRow (family, common[i]).has_value();
        chip.setEnabled (enabled && hasRow);
        chip.setToggleState (hasRow && common[i] == extension, juce::dontSendNotification);
        showFit (chip, common[i], extensionFits (*this, root, family, common[i]), keyName);
    }

    auto& more = extensionButtons.back();
    const auto selectedOther = ! isCommonExtension (extension);

    if (more.getButtonText() != "More")
        more.setButtonText ("More");

    more.setEnabled (enabled && ! otherExtensionsOfFamily().isEmpty());
    more.setToggleState (selectedOther, juce::dontSendNotification);
    more.setColour (juce::TextButton::textColourOffId, CadrelleUiColours::colorButtonText());
    more.setTooltip (selectedOther ? "More colors; selected: " + extension : juce::String ("More colors"));

    refreshPerformanceControls();
    repaint();
}
