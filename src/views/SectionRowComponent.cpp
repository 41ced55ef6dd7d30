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
