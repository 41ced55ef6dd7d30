#pragma once

#include <juce_core/juce_core.h>

namespace varnik
{
    /** The time as ISO 8601 in UTC with milliseconds and a "Z", as 2026-07-10T08:15:00.250Z:
        the stamps the kit services store say what they are without a local offset to trust.
        Time::fromISO8601 reads it, and the older stamps with an offset alike. Any thread.
    */
    juce::String toUtcIso8601 (juce::Time time);

    /** The local calendar date of the time, as 2026-07-10. Any thread. */
    juce::String localDateText (juce::Time time);
}
