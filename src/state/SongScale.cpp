/*
 * Chooses the song's key from its sections and decides which of them follow it. The flags have to
 * be set between the choice and the final applySongScale, which goes by ownScale alone and
 * overwrites the key of every section without it.
 */
#include "SongScale.h"

#include <algorithm>

namespace SectionMode
{
    // Exact comparison: "Bb" and "A#" count as two different keys.
    static bool hasSameKey (const SectionData& section, const juce::String& rootKey, const juce::String& scale)
    {
        return section.rootKey == rootKey && section.scale == scale;
    }

    void applySongScale (SectionChain& chain, const juce::String& songRootKey, const juce::String& songScaleName)
    {
        for (auto& section : chain)
        {
            if (! section.ownScale)
            {
                section.rootKey = songRootKey;
                section.scale = songScaleName;
            }
        }
    }

    // The result points into the chain, and is null when no section has a scale.
    static const SectionData* mostCommonKey (const SectionChain& chain)
    {
        const SectionData* best = nullptr;
        int bestCount = 0;

        for (const auto& candidate : chain)
        {
            if (candidate.scale.isEmpty())
                continue;

            const auto count = static_cast<int> (std::count_if (chain.begin(), chain.end(), [&candidate] (const SectionData& section)
                                                                { return hasSameKey (section, candidate.rootKey, candidate.scale); }));

            // Strictly greater, so a later pair with an equal count cannot replace the first: with
            // keys C, A, A, C in the same scale, C stays.
            if (count > bestCount)
            {
                best = &candidate;
                bestCount = count;
            }
        }

        return best;
    }

    void adoptSongScaleFromSections (SectionChain& chain,
                                     juce::String& songRootKey,
                                     juce::String& songScaleName,
                                     BlankSections blankSections)
    {
        if (chain.isEmpty())
            return;

        const auto* best = mostCommonKey (chain);
        const auto found = best != nullptr;

        if (found)
        {
            songRootKey = best->rootKey;
            songScaleName = best->scale;
        }

        for (auto& section : chain)
        {
            // A section with a root but no scale is not blank; it is compared with the song's key
            // like the others.
            const auto isBlank = section.scale.isEmpty() && section.rootKey.isEmpty();
            section.ownScale = isBlank ? (blankSections == BlankSections::ownScale && found)
                                       : ! hasSameKey (section, songRootKey, songScaleName);
        }

        applySongScale (chain, songRootKey, songScaleName);
    }
}
