#pragma once

#include "SectionPlaybackMode.h"

/** Reading a playback mode from a value of outside data (JSON, shared payloads).
    Pure function: any thread.
*/
namespace SectionMode
{
    /** A void or undefined value means loopSection; otherwise the value's text must be exactly
        "loopSection" or "advanceSections". Returns false, leaving mode unchanged, for any other
        value.
    */
    bool parseSectionPlaybackMode (const juce::var& value, SectionPlaybackMode& mode);
}
