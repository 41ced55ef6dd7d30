#pragma once

#include <juce_core/juce_core.h>

/** How playback walks the section chain, and its stored text.
    Plain values and pure functions: any thread.
*/
namespace SectionMode
{
    enum class SectionPlaybackMode : int
    {
        loopSection = 0,
        advanceSections = 1 // follow the host through the sections in chain order ("Auto-Advance")
    };

    /** "advanceSections" for advanceSections, "loopSection" for any other value. */
    juce::String playbackModeToText (SectionPlaybackMode mode);

    /** Exactly "advanceSections" gives advanceSections; any other text, empty included, loops. */
    SectionPlaybackMode playbackModeFromText (const juce::String& text);
}
