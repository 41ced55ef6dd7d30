#include "ChordEditPopover.h"

// Being written: the chord vocabulary and pickers.

const std::vector<ChordEditPopover::ChordQualityChoice>& ChordEditPopover::chordQualityChoices() { static const std::vector<ChordQualityChoice> t; return t; }
const juce::StringArray& ChordEditPopover::baseQualityChoices() { static const juce::StringArray t; return t; }
const std::vector<ChordEditPopover::QualityPadChoice>& ChordEditPopover::qualityPadChoices() { static const std::vector<QualityPadChoice> t; return t; }
const juce::StringArray& ChordEditPopover::commonExtensionChoices() { static const juce::StringArray t; return t; }
const juce::StringArray& ChordEditPopover::rootChoices() { static const juce::StringArray t; return t; }
juce::String ChordEditPopover::normalisedQualityText (juce::String q) { return q; }
std::optional<ChordEditPopover::ChordQualityChoice> ChordEditPopover::findChordQualityChoice (const juce::String&) { return {}; }
void ChordEditPopover::setQualityControls (const juce::String&) {}
void ChordEditPopover::rebuildExtensionItems (const juce::String&, const juce::String&) {}
juce::String ChordEditPopover::selectedChordQuality() const { return {}; }
void ChordEditPopover::rebuildScaleFitComboItems (const juce::String&, const juce::String&, const juce::String&) {}
void ChordEditPopover::addScaleOrderedItems (juce::ComboBox&, const juce::StringArray&, int, const std::function<bool (const juce::String&)>&) {}
void ChordEditPopover::setComboText (juce::ComboBox&, const juce::String&) {}
bool ChordEditPopover::noteFitsScale (const juce::String&) const { return false; }
juce::String ChordEditPopover::buildTokenWith (const juce::String&, const juce::String&, bool) const { return {}; }
juce::String ChordEditPopover::buildToken() const { return {}; }
void ChordEditPopover::refreshDraftControls() {}
void ChordEditPopover::applyBassShortcut (size_t) {}
void ChordEditPopover::showSlashChordMenu (juce::Component&) {}
void ChordEditPopover::applyScaleChordSuggestion (size_t) {}
void ChordEditPopover::showQuickChordsMenu() {}
void ChordEditPopover::showExtensionMenu() {}
juce::PopupMenu ChordEditPopover::makeSlashChordMenu() const { return {}; }
void ChordEditPopover::applySlashChordMenuResult (int) {}
juce::PopupMenu ChordEditPopover::makeQuickChordsMenu() const { return {}; }
juce::StringArray ChordEditPopover::otherExtensionsOfFamily() const { return {}; }
juce::PopupMenu ChordEditPopover::makeExtensionMenu (const juce::StringArray&) const { return {}; }
void ChordEditPopover::applyExtensionMenuResult (const juce::StringArray&, int) {}
std::array<juce::Rectangle<int>, 7> ChordEditPopover::padRowBounds (int, int, int) { return {}; }
