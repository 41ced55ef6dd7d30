#include "OutputLayerLegatoMap.h"

#include <array>
#include <vector>

namespace SectionCompiler
{
    namespace
    {
        enum Layer
        {
            bass = 1,
            body = 2,
            shimmer = 4
        };

        // Layers of channel 1, indexed by output layer mode.
        constexpr std::array<int, Compiled::numOutputLayerModes> kMixLayers {
            bass | body | shimmer,
            bass,
            body,
            shimmer,
            bass | body,
            bass | shimmer,
            body | shimmer
        };
    }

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
                entry = entry || legato;
            }
        };

        const auto mix = outputLayerMode >= 0 && outputLayerMode < Compiled::numOutputLayerModes
                             ? kMixLayers[(size_t) outputLayerMode]
                             : 0;

        if ((mix & bass) != 0)
            addLayer (chord.bassNotes, 1, section.bassLegato);

        if ((mix & body) != 0)
            addLayer (chord.bodyNotes, 1, section.bodyLegato);

        if ((mix & shimmer) != 0)
            addLayer (chord.shimmerNotes, 1, section.shimmerLegato);

        addLayer (chord.bassNotes, 2, section.bassLegato);
        addLayer (chord.bodyNotes, 3, section.bodyLegato);
        addLayer (chord.shimmerNotes, 4, section.shimmerLegato);
        return map;
    }
}
