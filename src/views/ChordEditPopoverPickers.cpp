/*
 * Offers the bass, quick chord and extension choices as menus and writes the chosen one into the
 * draft. Each show method hands showMenuAt a menu and a handler that passes the result to an apply
 * method, which checks its range before changing anything. Item ids are list positions plus one,
 * so menu and apply method must go through the same list in the same order. Bass and extension
 * picks update the combos silently, then refresh the display and report the change.
 */
#include "ChordEditPopover.h"

// The pickers behind the bass chips, the quick chords button and the "More" extension chip,
// and the rule that lays out a row of pads. Each menu is built fresh from the draft; what a
// chosen item does is a function of its own, so it can be driven without opening the menu.

namespace
{
    constexpr int padHeight = 24;
    constexpr int padGap = 4;

    void selectBassItem (ChordEditPopover& popover, int index)
    {
        // The combo is set without a notification, so the refreshes and the report that would
        // follow a change are made by hand. They come after it because they read the new bass from
        // the combo.
        popover.bassCombo.setSelectedItemIndex (index, juce::dontSendNotification);
        popover.refreshScaleFitHighlights();
        popover.refreshPerformanceControls();
        popover.repaint();
        popover.notifyDraftChanged();
    }
}

//==============================================================================
void ChordEditPopover::applyBassShortcut (size_t index)
{
    if (index >= bassShortcuts.size())
        return;

    const auto bass = bassShortcuts[index].bass;

    // An empty bass marks the shortcut that opens the full menu instead of setting a note. During
    // a rest it does nothing.
    if (bass.isEmpty())
    {
        if (! restChip.getToggleState())
            showSlashChordMenu (bassChips[index]);

        return;
    }

    // A shortcut whose bass is not among the combo's items leaves the draft as it is.
    for (int i = 0; i < bassCombo.getNumItems(); ++i)
        if (bassCombo.getItemText (i).trim() == bass)
            return selectBassItem (*this, i);
}

void ChordEditPopover::showSlashChordMenu (juce::Component& target)
{
    showMenuAt (makeSlashChordMenu(), target, [] (ChordEditPopover& popover, int result)
    {
        popover.applySlashChordMenuResult (result);
    });
}

juce::PopupMenu ChordEditPopover::makeSlashChordMenu() const
{
    juce::PopupMenu menu;
    const auto selected = bassCombo.getSelectedItemIndex();

    for (int i = 0; i < bassCombo.getNumItems(); ++i)
        menu.addItem (i + 1, bassCombo.getItemText (i), true, i == selected);

    return menu;
}

void ChordEditPopover::applySlashChordMenuResult (int result)
{
    // Result 3 selects item 2. A dismissed menu gives 0 and changes nothing.
    if (result >= 1 && result <= bassCombo.getNumItems())
        selectBassItem (*this, result - 1);
}

//==============================================================================
void ChordEditPopover::showQuickChordsMenu()
{
    if (scaleChordSuggestions.empty())
        return;

    showMenuAt (makeQuickChordsMenu(), quickChordsButton, [] (ChordEditPopover& popover, int result)
    {
        // A result of 0 would wrap round to the largest size_t, which applyScaleChordSuggestion
        // refuses as past the end of the list.
        popover.applyScaleChordSuggestion ((size_t) result - 1);
    });
}

juce::PopupMenu ChordEditPopover::makeQuickChordsMenu() const
{
    juce::PopupMenu menu;
    const auto root = rootCombo.getText().trim();
    const auto quality = selectedChordQuality();
    int id = 1;

    for (const auto& suggestion : scaleChordSuggestions)
        menu.addItem (id++, suggestion.label, true, suggestion.root == root && suggestion.quality == quality);

    return menu;
}

void ChordEditPopover::applyScaleChordSuggestion (size_t index)
{
    if (! hasToken || index >= scaleChordSuggestions.size())
        return;

    // The bass stays: a pick from the key changes the chord above it.
    const auto suggestion = scaleChordSuggestions[index];
    // The choice was copied out of the list, so its texts stay valid even if the list is rebuilt
    // during this call.
    applyChordChoice (suggestion.root, suggestion.quality);
}

//==============================================================================
void ChordEditPopover::showExtensionMenu()
{
    // The handler keeps its own list: the family may change before the menu answers.
    const auto extensions = otherExtensionsOfFamily();

    showMenuAt (makeExtensionMenu (extensions), extensionButtons[6], [extensions] (ChordEditPopover& popover, int result)
    {
        popover.applyExtensionMenuResult (extensions, result);
    });
}

juce::StringArray ChordEditPopover::otherExtensionsOfFamily() const
{
    const auto family = qualityCombo.getText().trim();
    juce::StringArray extensions;

    // Extensions with a chip of their own are left out, so this menu holds just the family's rarer
    // ones, in table order. An empty result disables "More" in refreshPadStates.
    for (const auto& row : chordQualityChoices())
        if (row.baseQuality == family && ! isCommonExtension (row.extension))
            extensions.add (row.extension);

    return extensions;
}

juce::PopupMenu ChordEditPopover::makeExtensionMenu (const juce::StringArray& extensions) const
{
    juce::PopupMenu menu;
    const auto current = extensionCombo.getText().trim();
    int id = 1;

    for (const auto& extension : extensions)
        menu.addItem (id++, extension, true, extension == current);

    return menu;
}

void ChordEditPopover::applyExtensionMenuResult (const juce::StringArray& extensions, int result)
{
    if (result < 1 || result > extensions.size())
        return;

    // Choosing an extension also ends a rest. Both changes come before the refreshes, which read
    // the combo and the rest chip to mark and enable the pads.
    setComboText (extensionCombo, extensions[result - 1]);
    restChip.setToggleState (false, juce::dontSendNotification);
    updateControlState();
    refreshScaleFitHighlights();
    repaint();
    notifyDraftChanged();
}

//==============================================================================
std::array<juce::Rectangle<int>, 7> ChordEditPopover::padRowBounds (int x, int y, int width)
{
    std::array<juce::Rectangle<int>, 7> bounds;
    // Six gaps of 4 separate seven pads. A width of 796 gives cells of 110, and the last pad takes
    // the remaining 112.
    splitRow ({ x, y, width, padHeight }, (width - 6 * padGap) / 7, padGap, bounds);
    return bounds;
}
