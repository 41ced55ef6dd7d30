#include "MidiExportNames.h"

#include <algorithm>

juce::String makeSectionMidiExportBaseName (const SectionMode::SectionChain& chain, int sectionIndex)
{
    const auto name = sectionIndex >= 0 && sectionIndex < chain.size() ? chain[sectionIndex].name.trim() : juce::String();
    const auto base = juce::File::createLegalFileName (name);

    if (base.isNotEmpty())
        return base;

    // 64-bit, so the largest index still counts up instead of overflowing.
    return "Section " + juce::String ((juce::int64) std::max (sectionIndex, 0) + 1);
}
