#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The chord pattern ^([A-G][#b]?)(.*)$, matched case-insensitively against a whole chord
    text: a root letter, a greedy optional '#', 'b' or 'B', and a rest without line breaks.
    Matched by hand, so nothing is compiled per call. Any thread.
*/
namespace ChordPattern
{
    struct Match
    {
        juce::String root; // as written
        juce::String rest; // untrimmed
    };

    std::optional<Match> match (const juce::String& chordText);
}
