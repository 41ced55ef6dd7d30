#include "MidiExportNames.h"

#include "io/FileNames.h"
#include "io/Utf8Text.h"
#include "processor/MidiExportFiles.h"

#include <algorithm>

namespace
{
    /** The bytes that the longest name built on a base adds to it. */
    int longestAddedBytes()
    {
        size_t longest = 0;

        for (int layer = 0; layer <= 3; ++layer)
            longest = std::max (longest, varnik::utf8::byteCount (makeMidiExportSaveName (makeMidiExportFileName ({}, layer))));

        return (int) longest;
    }
}

juce::String makeSectionMidiExportBaseName (const SectionMode::SectionChain& chain, int sectionIndex)
{
    const auto name = sectionIndex >= 0 && sectionIndex < chain.size() ? chain[sectionIndex].name : juce::String();

    if (const auto base = varnik::fileNames::makeBase (name, longestAddedBytes()); base.isNotEmpty())
        return base;

    // 64-bit, so the largest index still counts up instead of overflowing.
    return "Section " + juce::String ((juce::int64) std::max (sectionIndex, 0) + 1);
}

juce::String makeMidiExportFileName (const juce::String& baseName, int layer)
{
    return baseName + (layer > 0 ? " - " + MidiExport::layerText (layer) : juce::String()) + ".mid";
}

juce::String makeMidiExportSaveName (const juce::String& fileName)
{
    return "Cadrelle-" + fileName;
}
