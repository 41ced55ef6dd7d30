#pragma once

#include <juce_core/juce_core.h>

/** Reading values from JSON another process wrote. Any thread. */
namespace JsonValues
{
    /** True for a JSON object only; juce::var::isObject() holds for arrays too. */
    inline bool isObject (const juce::var& value)
    {
        return value.getDynamicObject() != nullptr;
    }
}
