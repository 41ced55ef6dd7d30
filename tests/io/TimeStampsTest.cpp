/*
 * Checks the date and time texts of varnik against JUCE's ISO 8601 form, and that they keep a
 * decimal point and read back to the millisecond in the InATurkishHost fixture.
 */
#include "io/TimeStamps.h"
#include "HostLocale.h"

#include <gtest/gtest.h>

namespace
{
    using TimeStampsInATurkishHost = InATurkishHost<>;

    // Whole seconds, the last millisecond of a second and of a year, and a leap day.
    const juce::Time times[] = {
        juce::Time (2026, 6, 10, 9, 30, 0, 0, false),
        juce::Time (2026, 6, 10, 9, 30, 59, 999, false),
        juce::Time (2026, 11, 31, 23, 59, 59, 999, true),
        juce::Time (2028, 1, 29, 0, 0, 0, 5, true),
        juce::Time (0),
    };
}

TEST (TimeStamps, TheLocalStampIsJucesInTheCLocale)
{
    for (const auto& time : times)
    {
        EXPECT_EQ (varnik::toLocalIso8601 (time), time.toISO8601 (true));
        // The first ten characters of the stamp are its date, YYYY-MM-DD.
        EXPECT_EQ (varnik::localDateText (time), time.toISO8601 (true).substring (0, 10));
    }
}

TEST_F (TimeStampsInATurkishHost, EveryStampIsWrittenWithADecimalPointAndReadsBackAsItsTime)
{
    for (const auto& time : times)
    {
        for (const auto& stamp : { varnik::toLocalIso8601 (time), varnik::toUtcIso8601 (time) })
        {
            EXPECT_TRUE (isIso8601WithDecimalPoint (stamp)) << stamp;
            EXPECT_EQ (juce::Time::fromISO8601 (stamp), time) << stamp;
        }
    }

    // JUCE counts months from 0, so 6 is July. The last argument, false, gives the time in UTC,
    // which keeps the expected text the same in any time zone.
    EXPECT_EQ (varnik::toUtcIso8601 (juce::Time (2026, 6, 10, 9, 30, 59, 250, false)), "2026-07-10T09:30:59.250Z");
    EXPECT_EQ (varnik::localDateText (juce::Time (2028, 1, 29, 23, 0, 0, 0, true)), "2028-02-29");
}
