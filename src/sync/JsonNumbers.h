#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>

/** Whole numbers from JSON another process wrote. A double outside the target range would be
    undefined to convert, so values saturate at the range's ends and NaN reads as 0.
    Any thread.
*/
namespace JsonNumbers
{
    inline juce::int64 toInt64 (const juce::var& value)
    {
        if (! value.isDouble())
            return static_cast<juce::int64> (value);

        const auto d = static_cast<double> (value);
        constexpr auto limit = 9.2e18;

        if (std::isnan (d))
            return 0;

        if (d >= limit)
            return std::numeric_limits<juce::int64>::max();

        if (d <= -limit)
            return std::numeric_limits<juce::int64>::min();

        return static_cast<juce::int64> (d);
    }

    inline int toInt (const juce::var& value)
    {
        return static_cast<int> (juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), toInt64 (value)));
    }
}
