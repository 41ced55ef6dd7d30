/*
 * Turns saved attributes into fields by way of text: a property is taken in its string form, so a
 * number stored as such goes through the same parsing as one read from a document. Integers come
 * from leadingNumber, and switchFromText builds on it before it looks at words.
 */
#include "StateAttributes.h"

#include "io/AsciiCase.h"
#include "io/Blanks.h"
#include "io/OutsideNumbers.h"

#include <limits>

namespace CadrelleState
{
    int leadingNumber (const juce::String& text) noexcept
    {
        // The clamp runs in 64 bits, before the cast: "3000000000" gives 2147483647 instead of
        // wrapping to a negative number.
        return static_cast<int> (juce::jlimit<juce::int64> (std::numeric_limits<int>::min(),
                                                            std::numeric_limits<int>::max(),
                                                            varnik::outside::leadingInteger (text)));
    }

    bool switchFromText (const juce::String& text)
    {
        // "2" and "-1" are on by their number. "true" has no digits and counts as 0, so the words
        // need their own test; "0" fails both and is off.
        if (leadingNumber (text) != 0)
            return true;

        const auto trimmed = varnik::blanks::trim (text);
        return varnik::ascii::equalsIgnoreCase (trimmed, "true") || varnik::ascii::equalsIgnoreCase (trimmed, "yes");
    }

    bool AttributeReader::switchOn (const juce::Identifier& key) const
    {
        return has (key) && switchFromText (tree[key].toString());
    }

    void AttributeReader::read (const juce::Identifier& key, juce::String& field) const
    {
        if (has (key))
            field = tree[key].toString();
    }

    void AttributeReader::read (const juce::Identifier& key, int& field) const
    {
        if (has (key))
            field = leadingNumber (tree[key].toString());
    }

    void AttributeReader::read (const juce::Identifier& key, bool& field) const
    {
        if (has (key))
            field = switchFromText (tree[key].toString());
    }

    void AttributeReader::readLimited (const juce::Identifier& key, int& field, int lowest, int highest) const
    {
        if (has (key))
            field = juce::jlimit (lowest, highest, leadingNumber (tree[key].toString()));
    }

    void AttributeReader::readInRangeOr (const juce::Identifier& key, int& field, int lowest, int highest, int fallback) const
    {
        if (has (key))
        {
            // Text without digits counts as 0 and is kept if 0 lies in the range. The fallback
            // itself is not checked against the range.
            const auto value = leadingNumber (tree[key].toString());
            field = value >= lowest && value <= highest ? value : fallback;
        }
    }
}
