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
