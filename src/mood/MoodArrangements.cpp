/*
 * Finds a mood's arrangement by scanning a fixed table in order until a row matches. The last row
 * has a null name and matches whatever reaches it, so a lookup always returns a row, as a
 * reference into static storage that stays valid for the whole run.
 */
#include "MoodArrangements.h"

#include <array>

namespace
{
    using SectionMode::ShimmerMode;

    // mood, bass motion, body legato, shimmer legato, bass + octave, bass + fifth, shimmer, bass octave
    constexpr std::array<Mood::MoodArrangement, 17> kArrangements { {
        { "Space", "Strict", true, true, false, false, ShimmerMode::halo, -1 },
        { "Forest", "Balanced", true, true, false, false, ShimmerMode::halo, 0 },
        { "Water", "Balanced", true, true, false, false, ShimmerMode::halo, 0 },
        { "Desert", "Strict", true, true, false, false, ShimmerMode::halo, 0 },
        { "Night", "Balanced", true, true, true, false, ShimmerMode::halo, -1 },
        { "Aurora", "Balanced", true, true, false, false, ShimmerMode::halo, 0 },
        { "Tribal", "Moving", false, false, true, true, ShimmerMode::halo, 0 },
        { "Meadow", "Balanced", true, true, false, false, ShimmerMode::halo, 0 },
        { "Fog", "Strict", true, true, false, false, ShimmerMode::color, 0 },
        { "Smoke", "Moving", false, false, true, true, ShimmerMode::halo, 0 },
        { "Sands", "Balanced", true, true, false, false, ShimmerMode::halo, 0 },
        { "Velvet", "Moving", true, true, true, false, ShimmerMode::color, -1 },
        { "Noir", "Strict", true, true, true, false, ShimmerMode::color, -1 },
        { "Rust", "Balanced", true, true, true, true, ShimmerMode::halo, 0 },
        { "Glass", "Strict", true, true, false, false, ShimmerMode::color, 0 },
        { "Ember", "Moving", true, true, true, false, ShimmerMode::color, -1 },
        { nullptr, "Balanced", true, true, false, false, ShimmerMode::color, 0 },
    } };
}

const Mood::MoodArrangement& Mood::arrangementFor (const juce::String& mood)
{
    // The null test has to come first, since it ends the scan before mood is compared with a null
    // pointer. A row placed after the null one could never be reached.
    for (const auto& row : kArrangements)
        if (row.mood == nullptr || mood == row.mood)
            return row;

    // Not reached while the table ends in its null row.
    return kArrangements.back();
}
