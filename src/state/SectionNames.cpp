/*
 * Turns stored voicing and bass motion names into list positions and back, with Smooth and
 * Balanced standing in for whatever the lists do not hold.
 */
#include "SectionNames.h"

#include "engine/MusicTheory.h"
#include "io/AsciiCase.h"

namespace SectionMode
{
    // Bound to the engine's own list, not a copy, so the two cannot drift apart.
    const juce::StringArray& kVoicingNames = MusicTheory::voicingNames();

    const juce::StringArray kBassMotionNames { "Strict", "Balanced", "Moving" };

    int voicingIndexForName (const juce::String& name)
    {
        return static_cast<int> (MusicTheory::voicingTypeFromName (name));
    }

    juce::String voicingNameForIndex (int index)
    {
        // StringArray answers a position outside it with an empty string, so the range is tested
        // first; -1 gives Smooth.
        return kVoicingNames[juce::isPositiveAndBelow (index, kVoicingNames.size())
                                 ? index
                                 : static_cast<int> (InversionType::smooth)];
    }

    int bassMotionIndexForName (const juce::String& name)
    {
        const auto index = varnik::ascii::indexOfIgnoreCase (kBassMotionNames, name);
        return index >= 0 ? index : static_cast<int> (BassMotionMode::balanced);
    }

    juce::String bassMotionNameForIndex (int index)
    {
        return kBassMotionNames[juce::isPositiveAndBelow (index, kBassMotionNames.size())
                                    ? index
                                    : static_cast<int> (BassMotionMode::balanced)];
    }
}
