#pragma once

#include <juce_core/juce_core.h>

namespace InstanceSync
{
    /** The musical context one instance shares with the others: the payload object, the active
        section that travels beside it, and the payload's compact JSON text once serialised.
        A payload is never changed after it was built, so any thread may read a copy.
    */
    struct SharedSnapshot
    {
        int activeSectionIndex = -1;
        juce::var payload;
        juce::String payloadJson; // empty until serialised
    };

    /** The value under key as text (numbers as their decimal text, true and false as 1 and 0,
        null, objects and arrays as empty) whenever object holds the key; fallback only when the
        key is missing or object is not an object. Any thread.
    */
    juce::String stringProperty (const juce::var& object, const juce::Identifier& key, const juce::String& fallback);
}
