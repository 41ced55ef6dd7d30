#pragma once

#include "SectionData.h"

#include <vector>

/** The ordered sections of one instance; a section's position is its section index.
    A plain value: any thread may use its own copy; shared copies are taken under the state
    owner's lock, and nobody keeps a reference into a chain across that lock.
*/
namespace SectionMode
{
    class SectionChain
    {
    public:
        /** The chain never grows past this; whoever adds, reads or generates sections stops here. */
        static constexpr int maxSections = 32;

        SectionChain() = default;
        SectionChain (const SectionChain&) = default;
        SectionChain& operator= (const SectionChain&) = default;

        /** Takes over the other chain's sections and leaves it empty. */
        SectionChain (SectionChain&& other) noexcept;
        SectionChain& operator= (SectionChain&& other) noexcept;

        bool operator== (const SectionChain& other) const { return sections == other.sections; }

        int size() const noexcept { return static_cast<int> (sections.size()); }
        bool isEmpty() const noexcept { return sections.empty(); }

        SectionData& operator[] (int index) { return sections[static_cast<size_t> (index)]; }
        const SectionData& operator[] (int index) const { return sections[static_cast<size_t> (index)]; }

        void add (SectionData section) { sections.push_back (std::move (section)); }
        void remove (int index) { sections.erase (sections.begin() + index); }

        auto begin() noexcept { return sections.begin(); }
        auto end() noexcept { return sections.end(); }
        auto begin() const noexcept { return sections.begin(); }
        auto end() const noexcept { return sections.end(); }

        /** The first of "A" .. "Z", "27" .. "32" that no section's label uses (ignoring letter
            case), or "Section " and the count plus one when all are used. A section's label is
            its trimmed name up to the first " - " separator, or, without one, up to the first
            " \u2013 " (en dash) separator, trimmed again.
        */
        juce::String nextAutoName() const;

    private:
        std::vector<SectionData> sections;
    };

    /** Where the label of a trimmed section name ends: at its first " - ", else at its first
        " \u2013 " (en dash); -1 without either. Both separators are three characters long.
    */
    int labelSeparatorPosition (const juce::String& trimmedName);

    /** A selected section index as the state keeps it: -1 for anything below -1, otherwise at
        most the last section; -1 with no sections.
    */
    constexpr int clampSelection (int index, int sectionCount) noexcept
    {
        return index < -1 ? -1 : (index < sectionCount - 1 ? index : sectionCount - 1);
    }

    /** True when the chains differ in length or in some section's name (exact comparison);
        the host's section selector shows those names.
    */
    bool sectionNamesDiffer (const SectionChain& a, const SectionChain& b);
}
