/*
 * Puts time stamps together from whole-number fields, so no locale's decimal separator can get
 * into them; the local stamp builds on localDateText.
 */
#include "TimeStamps.h"

#include <ctime>

namespace varnik
{
    juce::String toUtcIso8601 (juce::Time time)
    {
        const auto millis = time.toMilliseconds();
        // Rounds down, also before 1970, so the fraction stays within 0 to 999: -1 ms gives second
        // -1 and fraction 999, where plain division would give 0 and -1.
        const auto seconds = (std::time_t) (millis >= 0 ? millis / 1000 : (millis - 999) / 1000);
        const auto fraction = (int) (millis - (juce::int64) seconds * 1000);

        std::tm utc {};
       #if JUCE_WINDOWS
        if (gmtime_s (&utc, &seconds) != 0)
            return {};
       #else
        if (gmtime_r (&seconds, &utc) == nullptr)
            return {};
       #endif

        return juce::String::formatted ("%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                                        utc.tm_hour, utc.tm_min, utc.tm_sec, fraction);
    }

    juce::String toLocalIso8601 (juce::Time time)
    {
        return localDateText (time)
               + juce::String::formatted ("T%02d:%02d:%02d.%03d", time.getHours(), time.getMinutes(), time.getSeconds(), time.getMilliseconds())
               + time.getUTCOffsetString (true);
    }

    juce::String localDateText (juce::Time time)
    {
        // JUCE counts months from 0.
        return juce::String::formatted ("%04d-%02d-%02d", time.getYear(), time.getMonth() + 1, time.getDayOfMonth());
    }
}
