#include "SectionRowComponent.h"

namespace
{
    const juce::String hyphenSeparator { " - " };
    const juce::String enDashSeparator { juce::CharPointer_UTF8 (" \xe2\x80\x93 ") };

    int separatorPosition (const juce::String& trimmedName)
    {
        const auto hyphen = trimmedName.indexOf (hyphenSeparator);
        return hyphen >= 0 ? hyphen : trimmedName.indexOf (enDashSeparator);
    }
}

juce::String SectionRowComponent::sectionLabel (const juce::String& name, int index)
{
    const auto trimmed = name.trim();
    const auto separator = separatorPosition (trimmed);

    if (separator > 0)
        return trimmed.substring (0, separator).trim().toUpperCase();

    if (trimmed.length() == 1)
        return trimmed;

    if (index >= 0 && index <= 25)
        return juce::String::charToString ((juce::juce_wchar) ('A' + index));

    return juce::String (index + 1);
}

juce::String SectionRowComponent::fullDisplayName (const juce::String& name, int index)
{
    const auto label = sectionLabel (name, index);
    const auto trimmed = name.trim();
    const auto separator = separatorPosition (trimmed);
    const auto rest = separator > 0 ? trimmed.substring (separator + 3).trim() : trimmed;

    return rest.equalsIgnoreCase (label) ? label : label + " - " + rest;
}

SectionRowComponent::Layout SectionRowComponent::getLayout() const { return {}; }
std::vector<int> SectionRowComponent::getHiddenSectionIndices (const Layout&) const { return {}; }
int SectionRowComponent::getChipAtPosition (juce::Point<int>) const { return noChipCode; }
int SectionRowComponent::getChipHeight() const { return getHeight() < 50 ? getHeight() : juce::jlimit (24, 36, getHeight() - 24); }
juce::String SectionRowComponent::scaleBadgeText (const SectionMode::SectionData&) { return {}; }
void SectionRowComponent::drawUtilityChip (juce::Graphics&, juce::Rectangle<float>, const juce::String&, bool) const {}
void SectionRowComponent::showOverflowMenu() {}
void SectionRowComponent::mouseMove (const juce::MouseEvent&) {}
void SectionRowComponent::mouseExit (const juce::MouseEvent&) {}
void SectionRowComponent::mouseDown (const juce::MouseEvent&) {}
void SectionRowComponent::mouseDrag (const juce::MouseEvent&) {}
void SectionRowComponent::mouseUp (const juce::MouseEvent&) {}
void SectionRowComponent::mouseDoubleClick (const juce::MouseEvent&) {}
void SectionRowComponent::paint (juce::Graphics&) {}
juce::String SectionRowComponent::getTooltip() { return {}; }
