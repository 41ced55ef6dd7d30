#include "StateAttributes.h"

#include <algorithm>
#include <limits>

namespace CadrelleState
{
    int leadingNumber (const juce::String& text) noexcept
    {
        auto character = text.getCharPointer().findEndOfWhitespace();
        const bool negative = *character == '-';

        if (negative || *character == '+')
            ++character;

        // Accumulated in 64 bits and stopped just past the 32-bit range, so long digit runs
        // neither overflow nor wrap around.
        constexpr juce::int64 beyondRange = static_cast<juce::int64> (std::numeric_limits<int>::max()) + 2;
        juce::int64 magnitude = 0;

        for (auto c = *character; c >= '0' && c <= '9'; c = *++character)
            magnitude = std::min (magnitude * 10 + static_cast<juce::int64> (c - '0'), beyondRange);

        const auto value = negative ? -magnitude : magnitude;
        return static_cast<int> (juce::jlimit (static_cast<juce::int64> (std::numeric_limits<int>::min()),
                                               static_cast<juce::int64> (std::numeric_limits<int>::max()),
                                               value));
    }

    bool switchFromText (const juce::String& text)
    {
        if (leadingNumber (text) != 0)
            return true;

        const auto trimmed = text.trim();
        return trimmed.equalsIgnoreCase ("true") || trimmed.equalsIgnoreCase ("yes");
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
            const auto value = leadingNumber (tree[key].toString());
            field = value >= lowest && value <= highest ? value : fallback;
        }
    }
}
