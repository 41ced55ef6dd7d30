#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

/** Reading values from JSON another process wrote. Any thread. */
namespace JsonValues
{
    /** True for a JSON object only; juce::var::isObject() holds for arrays too. */
    inline bool isObject (const juce::var& value)
    {
        return value.getDynamicObject() != nullptr;
    }

    /** A scalar as text (numbers as their decimal text, true and false as 1 and 0, null as
        empty); empty for an object or array, whose juce text would be its memory address, and
        for a NaN, which juce turns into text through an undefined conversion to int.
    */
    inline juce::String scalarText (const juce::var& value)
    {
        if (value.isObject() || value.isArray() || (value.isDouble() && std::isnan ((double) value)))
            return {};

        return value.toString();
    }
}
