/*
 * Brings a juce::var tree into one fixed form, so that projects with equal content give equal text
 * and can be compared as strings. canonicaliseJson walks the tree recursively, sorts object keys,
 * stores whole doubles as int64 and refuses values that JSON cannot express. makeContentJson drops
 * the given top-level navigation keys from such a tree and writes the rest as text. Neither method
 * changes the tree it is given.
 */
#include "McpPluginBridge.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace varnik
{
    namespace
    {
        bool isWholeInt64 (double value)
        {
            // 2^63 itself is out of range, -2^63 is the smallest int64.
            return std::floor (value) == value && value >= -9223372036854775808.0 && value < 9223372036854775808.0;
        }
    }

    // On failure canonical keeps its earlier value, because it is assigned only after the whole
    // subtree has succeeded. The recursion goes one call deeper per nesting level.
    juce::Result McpPluginBridge::canonicaliseJson (const juce::var& value, juce::var& canonical)
    {
        if (value.isUndefined() || value.isMethod() || value.isBinaryData())
            return juce::Result::fail ("Project contains a non-JSON value");

        if (value.isDouble())
        {
            const auto number = (double) value;

            if (! std::isfinite (number))
                return juce::Result::fail ("Project contains a non-finite number");

            // The same number may arrive as 3 or as 3.0; both end as the integer 3, while 2.5 and
            // 1e300 stay doubles.
            canonical = isWholeInt64 (number) ? juce::var ((juce::int64) number) : value;
            return juce::Result::ok();
        }

        // Must come before the object branch: isObject() is true for arrays too, and they would
        // fail there for want of a DynamicObject.
        if (const auto* elements = value.getArray())
        {
            juce::Array<juce::var> result;
            result.ensureStorageAllocated (elements->size());

            for (const auto& element : *elements)
            {
                juce::var canonicalElement;

                if (const auto made = canonicaliseJson (element, canonicalElement); made.failed())
                    return made;

                result.add (canonicalElement);
            }

            canonical = result;
            return juce::Result::ok();
        }

        if (value.isObject())
        {
            auto* object = value.getDynamicObject();

            if (object == nullptr)
                return juce::Result::fail ("Project contains an unsupported object");

            std::vector<juce::Identifier> names;

            for (const auto& property : object->getProperties())
                names.push_back (property.name);

            // Code-point order, case-sensitive: "Z" before "a".
            std::sort (names.begin(), names.end(), [] (const juce::Identifier& a, const juce::Identifier& b)
                       { return a.toString().compare (b.toString()) < 0; });

            auto* result = new juce::DynamicObject();
            // Owns the new object from here on, so an early return from the loop frees the
            // half-built result.
            const juce::var resultVar (result);

            for (const auto& name : names)
            {
                juce::var canonicalValue;

                if (const auto made = canonicaliseJson (object->getProperty (name), canonicalValue); made.failed())
                    return made;

                // Properties keep the order in which they are set, so {"b": 1, "a": 2.0} ends as
                // "a": 2, "b": 1.
                result->setProperty (name, canonicalValue);
            }

            canonical = resultVar;
            return juce::Result::ok();
        }

        canonical = value;
        return juce::Result::ok();
    }

    juce::String McpPluginBridge::makeContentJson (const juce::var& canonical, const juce::StringArray& navigationKeys)
    {
        if (navigationKeys.isEmpty() || canonical.getDynamicObject() == nullptr)
            return toJsonText (canonical);

        // Copies of a var share one object, so the keys are removed from a deep clone; otherwise
        // the caller's project would lose them.
        const auto content = canonical.clone();

        for (const auto& key : navigationKeys)
            content.getDynamicObject()->removeProperty (key);

        return toJsonText (content);
    }
}
