#pragma once

#include "state/SectionData.h"

/** How each mood arranges its sections: bass motion, layer switches, Shimmer mode and bass
    octave, before the mood's register moves the layers. A constant table; any thread may read it.
*/
namespace Mood
{
    struct MoodArrangement
    {
        const char* mood; // nullptr for the row every other name gets
        const char* bassMotion;
        bool bodyLegato;
        bool shimmerLegato;
        bool bassAddOctave;
        bool bassAddFifth;
        SectionMode::ShimmerMode shimmer;
        int bassOctave;
    };

    /** The row for a mood name, compared exactly; unknown names get the neutral row. */
    const MoodArrangement& arrangementFor (const juce::String& mood);
}
