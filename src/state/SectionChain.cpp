/*
 * Finds section labels and free automatic names, moves chains and compares their names.
 * nextAutoName reduces each name to its label and takes the first candidate that no label matches.
 */
#include "SectionChain.h"
#include "io/AsciiCase.h"
#include "io/Blanks.h"

#include <utility>

namespace SectionMode
{
    int labelSeparatorPosition (const juce::String& trimmedName)
    {
        static const juce::String enDashSeparator = juce::String (" ") + juce::String::charToString (0x2013) + " ";

        // The hyphen form wins even when an en dash comes earlier in the name.
        const auto hyphen = trimmedName.indexOf (" - ");
        return hyphen >= 0 ? hyphen : trimmedName.indexOf (enDashSeparator);
    }

    static juce::String labelOf (const juce::String& name)
    {
        const auto trimmed = varnik::blanks::trim (name);
        const auto position = labelSeparatorPosition (trimmed);
        // "A - Verse" gives "A". A separator at position 0 would leave an empty label, so the
        // whole name is kept then.
        return position > 0 ? varnik::blanks::trim (trimmed.substring (0, position)) : trimmed;
    }

    static juce::String autoNameCandidate (int number)
    {
        constexpr int letterCount = 26;
        // Numbers continue the count after the letters: 25 gives "Z" and 26 gives "27".
        return number < letterCount ? juce::String::charToString (static_cast<juce::juce_wchar> ('A' + number))
                                    : juce::String (number + 1);
    }

    SectionChain::SectionChain (SectionChain&& other) noexcept
        : sections (std::exchange (other.sections, {}))
    {
    }

    SectionChain& SectionChain::operator= (SectionChain&& other) noexcept
    {
        // exchange empties the source explicitly and takes the sections out before storing them,
        // so assigning a chain to itself keeps them.
        sections = std::exchange (other.sections, {});
        return *this;
    }

    juce::String SectionChain::nextAutoName() const
    {
        juce::StringArray labels;

        for (const auto& section : sections)
            labels.add (labelOf (section.name));

        // Each section blocks at most one candidate, so with fewer than 32 sections one is always
        // free.
        for (int number = 0; number < maxSections; ++number)
        {
            const auto candidate = autoNameCandidate (number);

            if (varnik::ascii::indexOfIgnoreCase (labels, candidate) < 0)
                return candidate;
        }

        return "Section " + juce::String (size() + 1);
    }

    bool sectionNamesDiffer (const SectionChain& a, const SectionChain& b)
    {
        // Equal lengths are needed before the loop, which indexes both chains by a's size.
        if (a.size() != b.size())
            return true;

        for (int i = 0; i < a.size(); ++i)
            if (a[i].name != b[i].name)
                return true;

        return false;
    }
}
