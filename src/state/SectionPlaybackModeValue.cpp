/*
 * Reads a playback mode strictly, by comparing the value's text with what playbackModeToText
 * writes for each mode.
 */
#include "SectionPlaybackModeValue.h"

namespace SectionMode
{
    bool parseSectionPlaybackMode (const juce::var& value, SectionPlaybackMode& mode)
    {
        if (value.isVoid() || value.isUndefined())
        {
            mode = SectionPlaybackMode::loopSection;
            return true;
        }

        const auto text = value.toString();

        // playbackModeFromText would not do here, since it turns a misspelt text into looping.
        for (const auto candidate : { SectionPlaybackMode::loopSection, SectionPlaybackMode::advanceSections })
        {
            if (text == playbackModeToText (candidate))
            {
                mode = candidate;
                return true;
            }
        }

        return false;
    }
}
