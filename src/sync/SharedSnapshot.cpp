/*
 * Reads one JSON property as text, asking hasProperty first so that a key holding null is not
 * taken for a missing one.
 */
#include "SharedSnapshot.h"

#include "io/JsonValues.h"

namespace InstanceSync
{
    juce::String stringProperty (const juce::var& object, const juce::Identifier& key, const juce::String& fallback)
    {
        const auto* dynamicObject = object.getDynamicObject();

        if (dynamicObject == nullptr || ! dynamicObject->hasProperty (key))
            return fallback;

        return JsonValues::scalarText (dynamicObject->getProperty (key));
    }
}
