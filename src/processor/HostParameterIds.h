/*
 * Holds the ID strings that the layout creates the parameters with, that binding looks them up by,
 * and that callbacks are matched against.
 */
#pragma once

#include <array>

/** Identifiers of the seven tree parameters, in the order of the parameter layout. */
namespace HostParameterIds
{
    inline constexpr const char* syncMode = "syncMode";
    inline constexpr const char* outputLayerMode = "outputLayerMode";
    inline constexpr const char* bassLegato = "bassLegato";
    inline constexpr const char* bodyLegato = "bodyLegato";
    inline constexpr const char* shimmerLegato = "shimmerLegato";
    inline constexpr const char* bodyVoicing = "bodyVoicing";
    inline constexpr const char* shimmerVoicing = "shimmerVoicing";

    /* Positions must match HostParameterAgreement::Index: binding pairs entry i with index i, and
       indexOf returns the position, so "bodyVoicing" gives 5. */
    inline constexpr std::array<const char*, 7> all { syncMode, outputLayerMode, bassLegato, bodyLegato,
                                                      shimmerLegato, bodyVoicing, shimmerVoicing };
}
