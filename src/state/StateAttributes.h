#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Reading the attributes of a saved state tree. A tree read back from a document holds every
    attribute as text, a freshly written one holds numbers and switches; both read alike.
    Readers of saved data never fail: a missing attribute leaves the field as it was, and values
    outside a field's range are limited or replaced.
    Pure functions of their arguments: any thread.
*/
namespace CadrelleState
{
    /** Leading blanks, an optional sign, then decimal digits up to the first other character;
        0 when there are no digits. Values beyond the 32-bit range stop at its ends.
    */
    int leadingNumber (const juce::String& text) noexcept;

    /** On when the leading number is not 0, or when the trimmed text is "true" or "yes" in any
        letter case.
    */
    bool switchFromText (const juce::String& text);

    class AttributeReader
    {
    public:
        explicit AttributeReader (const juce::ValueTree& treeToRead)
            : tree (treeToRead)
        {
        }

        bool has (const juce::Identifier& key) const { return tree.hasProperty (key); }

        /** Off when the attribute is missing. */
        bool switchOn (const juce::Identifier& key) const;

        // Each of these leaves the field unchanged when the attribute is missing.
        void read (const juce::Identifier& key, juce::String& field) const;
        void read (const juce::Identifier& key, int& field) const;
        void read (const juce::Identifier& key, bool& field) const;

        /** A value below the range becomes its lower end, one above it the upper end. */
        void readLimited (const juce::Identifier& key, int& field, int lowest, int highest) const;

        /** A value outside the range is replaced by the fallback. */
        void readInRangeOr (const juce::Identifier& key, int& field, int lowest, int highest, int fallback) const;

    private:
        juce::ValueTree tree;
    };
}
