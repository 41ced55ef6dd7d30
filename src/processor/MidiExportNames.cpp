#include "MidiExportNames.h"

#include <algorithm>

namespace
{
    juce::String withoutControlCharacters (const juce::String& text)
    {
        juce::String kept;
        kept.preallocateBytes (text.getNumBytesAsUTF8());

        for (auto c : text)
            if (c >= 0x20 && c != 0x7f && ! (c >= 0x80 && c < 0xa0))
                kept << juce::String::charToString (c);

        return kept;
    }

    // A trailing dot or space is dropped by some file systems and a leading one hides the file,
    // so either could turn the name into another file's or into "..".
    juce::String withoutDotsOrSpacesAtEnds (const juce::String& name)
    {
        return name.trimCharactersAtStart (". ").trimCharactersAtEnd (". ");
    }
}

juce::String makeSectionMidiExportBaseName (const SectionMode::SectionChain& chain, int sectionIndex)
{
    const auto name = sectionIndex >= 0 && sectionIndex < chain.size() ? chain[sectionIndex].name : juce::String();

    // Made legal first: it may shorten the name, which can leave a new space or dot at its end.
    const auto base = withoutDotsOrSpacesAtEnds (juce::File::createLegalFileName (withoutDotsOrSpacesAtEnds (withoutControlCharacters (name))));

    if (base.isNotEmpty())
        return base;

    // 64-bit, so the largest index still counts up instead of overflowing.
    return "Section " + juce::String ((juce::int64) std::max (sectionIndex, 0) + 1);
}
