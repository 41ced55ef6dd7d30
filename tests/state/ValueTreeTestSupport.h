#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace ValueTreeTestSupport
{
    /** A node's attribute names in their order, which the saved documents keep. */
    inline juce::StringArray attributeNames (const juce::ValueTree& tree)
    {
        juce::StringArray names;

        for (int i = 0; i < tree.getNumProperties(); ++i)
            names.add (tree.getPropertyName (i).toString());

        return names;
    }
}
