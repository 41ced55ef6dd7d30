/*
 * Converts the playback mode to its stored text and back; both directions share the constant for
 * advancing, and everything else falls to looping.
 */
#include "SectionPlaybackMode.h"

namespace SectionMode
{
    static constexpr auto kAdvanceSectionsText = "advanceSections";

    juce::String playbackModeToText (SectionPlaybackMode mode)
    {
        return mode == SectionPlaybackMode::advanceSections ? kAdvanceSectionsText : "loopSection";
    }

    SectionPlaybackMode playbackModeFromText (const juce::String& text)
    {
        return text == kAdvanceSectionsText ? SectionPlaybackMode::advanceSections
                                            : SectionPlaybackMode::loopSection;
    }
}
