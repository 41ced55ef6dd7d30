#pragma once

#include <juce_core/juce_core.h>

#include <limits>

namespace varnik
{
    /** Whole numbers from outside data (JSON files, pasted text, saved states), where a value
        may lie anywhere. Casting such a double to an integer, or negating the smallest integer,
        is undefined, so every conversion here saturates at the ends of its range instead.
        Pure functions: any thread.
    */
    namespace outside
    {
        /** Leading blanks, an optional sign, then decimal digits up to the first other
            character; 0 without digits. Never reads past the text, whatever its bytes.
        */
        juce::int64 leadingInteger (const juce::String& text) noexcept;

        /** Leading blanks, an optional sign, digits with an optional fraction and exponent, up
            to the first character that cannot continue the number; 0 without digits, and the
            words "nan" and "inf" in any letter case as JUCE's reader takes them. A number
            beyond the double range gives an infinity of its sign, one too small for it gives 0,
            however many digits its exponent has.
        */
        double leadingDecimal (const juce::String& text);

        /** Cut toward zero and held within the 64-bit range; NaN gives 0. */
        juce::int64 toInt64 (double value) noexcept;

        /** toInt64, then held within lowest..highest. */
        int toInt (double value,
                   int lowest = std::numeric_limits<int>::min(),
                   int highest = std::numeric_limits<int>::max()) noexcept;

        /** A double is cut toward zero (NaN gives 0), a text reads its leading integer, a
            switch gives 0 or 1; anything else 0.
        */
        juce::int64 toInt64 (const juce::var& value) noexcept;

        /** toInt64, then held within lowest..highest. */
        int toInt (const juce::var& value,
                   int lowest = std::numeric_limits<int>::min(),
                   int highest = std::numeric_limits<int>::max()) noexcept;
    }
}
