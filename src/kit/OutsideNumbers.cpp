/*
 * Turns text and variant values into integers that saturate instead of overflowing. Doubles are
 * range-checked before the cast, text is accumulated digit by digit against a limit, and the
 * narrower conversion clamps the 64-bit result.
 */
#include "OutsideNumbers.h"

#include <cmath>
#include <cstdint>

namespace varnik::outside
{
    juce::int64 leadingInteger (const juce::String& text) noexcept
    {
        const auto* p = text.toRawUTF8();

        while (*p == ' ' || (*p >= 9 && *p <= 13))
            ++p;

        const auto negative = *p == '-';

        if (negative || *p == '+')
            ++p;

        constexpr auto largest = (std::uint64_t) std::numeric_limits<juce::int64>::max();
        // The negative side reaches one further, to 2^63.
        const auto limit = negative ? largest + 1 : largest;
        std::uint64_t magnitude = 0;

        for (; *p >= '0' && *p <= '9'; ++p)
        {
            const auto digit = (std::uint64_t) (*p - '0');
            // Tested before multiplying, so nothing wraps: 922337203685477580 followed by 8 would
            // pass the positive limit and gives 9223372036854775807, and further digits leave it
            // there.
            magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
        }

        // Negated as unsigned, since 2^63 has no positive int64 form.
        return negative ? (juce::int64) (0 - magnitude) : (juce::int64) magnitude;
    }

    juce::int64 toInt64 (const juce::var& value) noexcept
    {
        if (value.isDouble())
        {
            const auto d = static_cast<double> (value);

            if (std::isnan (d))
                return 0;

            // 2^63 is the first double beyond the range; every double below it converts exactly.
            constexpr auto beyond = 9223372036854775808.0;

            if (d >= beyond)
                return std::numeric_limits<juce::int64>::max();

            // Strict, because -2^63 itself fits.
            if (d < -beyond)
                return std::numeric_limits<juce::int64>::min();

            return static_cast<juce::int64> (d);
        }

        if (value.isString())
            return leadingInteger (value.toString());

        if (value.isInt() || value.isInt64() || value.isBool())
            return static_cast<juce::int64> (value);

        return 0;
    }

    int toInt (const juce::var& value, int lowest, int highest) noexcept
    {
        return static_cast<int> (juce::jlimit<juce::int64> (lowest, highest, toInt64 (value)));
    }
}
