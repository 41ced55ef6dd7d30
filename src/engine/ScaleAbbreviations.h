#pragma once

#include <array>

namespace ScaleLens
{
    struct ScaleAbbreviation
    {
        const char* scale; // a name of MusicTheory::scales(), exactly
        const char* shortName; // what fits beside a section's key on its chip
    };

    /** One row per scale of MusicTheory::scales(), in menu order. Constant; any thread. */
    extern const std::array<ScaleAbbreviation, 20> scaleAbbreviations;
}
