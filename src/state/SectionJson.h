#pragma once

#include "SectionData.h"

/** The Shimmer mode names and the tempo of the portable section object.
    The list is made once on first use and never changes, so any thread may call these.
*/
namespace SectionMode
{
    /** "Off", "Top", "Color", "Halo"; the position is the ShimmerMode value. */
    const juce::StringArray& shimmerModeNames();

    /** Trimmed text matched ignoring letter case; on false the mode is left unchanged. */
    bool shimmerModeFromJson (const juce::String& text, ShimmerMode& mode);

    /** The "bpm" a portable section object carries for a suggested tempo text ("120 BPM",
        "90-110 BPM"): its leading integer, or 0 when there is none above 0 and no "bpm" is written.
    */
    int portableBpm (const juce::String& suggestedBpm);
}
