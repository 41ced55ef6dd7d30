#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>

/** Reading values from JSON another process wrote. Any thread. */
namespace JsonValues
{
    /** True for a JSON object only; juce::var::isObject() holds for arrays too. */
    inline bool isObject (const juce::var& value)
    {
        return value.getDynamicObject() != nullptr;
    }

    /** A double outside the range would be undefined to convert, so values saturate at the
        range's ends and NaN reads as 0.
    */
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
