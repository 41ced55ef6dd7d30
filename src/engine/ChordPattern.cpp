/*
 * Splits a chord text into a root of one or two characters and the remainder, and gives nothing if
 * the text is empty, starts outside A to G or has a line break after the root.
 */
#include "ChordPattern.h"
#include "io/AsciiCase.h"

namespace
{
    bool isLineTerminator (juce::juce_wchar c)
    {
        return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029;
    }
}

std::optional<ChordPattern::Match> ChordPattern::match (const juce::String& chordText)
{
    if (chordText.isEmpty())
        return std::nullopt;

    const auto letter = varnik::ascii::toUpper (chordText[0]);

    if (letter < 'A' || letter > 'G')
        return std::nullopt;

    // For a one-letter text this reads the terminating zero, so the root length stays 1. "Bb7"
    // splits into "Bb" and "7".
    const auto second = chordText[1];
    const auto rootLength = (second == '#' || second == 'b' || second == 'B') ? 2 : 1;

    for (auto p = chordText.getCharPointer() + rootLength; ! p.isEmpty(); ++p)
        if (isLineTerminator (*p))
            return std::nullopt;

    return Match { chordText.substring (0, rootLength), chordText.substring (rootLength) };
}
