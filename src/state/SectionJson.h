#pragma once

#include "SectionData.h"

/** The Shimmer mode names of the portable section object.
    The list is made once on first use and never changes, so any thread may call these.
*/
namespace SectionMode
{
    /** "Off", "Top", "Color", "Halo"; the position is the ShimmerMode value. */
    const juce::StringArray& shimmerModeNames();

    /** Trimmed text matched ignoring letter case; on false the mode is left unchanged. */
    bool shimmerModeFromJson (const juce::String& text, ShimmerMode& mode);
}
