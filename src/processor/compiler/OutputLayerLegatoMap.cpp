/*
 * Builds a lookup from channel and note to a legato flag for one compiled chord. Channels 2, 3 and
 * 4 carry the Bass, Body and Shimmer notes in every mode, while the output layer mode decides
 * which of them channel 1 carries as well.
 */
#include "OutputLayerLegatoMap.h"

#include <vector>

namespace SectionCompiler
{
    OutputLegatoMap makeOutputLayerNoteLegatoMap (const Compiled::CompiledChord& chord,
                                                  int outputLayerMode,
                                                  const SectionMode::SectionData& section)
    {
        OutputLegatoMap map;

        const auto addLayer = [&map] (const std::vector<int>& notes, int channel, bool legato)
        {
            for (const auto note : notes)
            {
                auto& entry = map[{ channel, note }];
                // Layers can share a note on channel 1, and one legato layer is enough: Bass 48
                // without and Body 48 with legato give true there, in either order.
                entry = entry || legato;
            }
        };

        if (Compiled::channelOneCarriesLayer (outputLayerMode, 0))
            addLayer (chord.bassNotes, 1, section.bassLegato);

        if (Compiled::channelOneCarriesLayer (outputLayerMode, 1))
            addLayer (chord.bodyNotes, 1, section.bodyLegato);

        if (Compiled::channelOneCarriesLayer (outputLayerMode, 2))
            addLayer (chord.shimmerNotes, 1, section.shimmerLegato);

        addLayer (chord.bassNotes, 2, section.bassLegato);
        addLayer (chord.bodyNotes, 3, section.bodyLegato);
        addLayer (chord.shimmerNotes, 4, section.shimmerLegato);
        return map;
    }
}
