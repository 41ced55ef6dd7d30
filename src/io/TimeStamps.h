#pragma once

#include <juce_core/juce_core.h>

/** Time stamps the product writes to files and sends to services. juce::Time::toISO8601 writes
    its seconds with printf's %f, which takes the decimal separator of the process's locale, and a
    plug-in runs under its host's: these write the same text with a point in every locale, as the
    other products sharing the files and the services expect. Time::fromISO8601 reads them all.

    Any thread.
*/
namespace varnik
{
    /** The time as ISO 8601 in UTC with milliseconds and a "Z", as 2026-07-10T08:15:00.250Z:
        the stamps the kit services store say what they are without a local offset to trust.
        Time::fromISO8601 reads it, and the older stamps with an offset alike.
    */
    juce::String toUtcIso8601 (juce::Time time);

    /** The local time with milliseconds and its offset from UTC, as juce's toISO8601 (true)
        writes it in the C locale: 2026-07-10T10:15:00.250+02:00, or a "Z" for no offset.
    */
    juce::String toLocalIso8601 (juce::Time time);

    /** The local calendar date of the time, as 2026-07-10. */
    juce::String localDateText (juce::Time time);
}
