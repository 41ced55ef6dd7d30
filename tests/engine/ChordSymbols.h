#pragma once

#include "engine/ChordData.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The chords' symbols in order, for comparing what a view or the engine holds. */
inline juce::StringArray symbolsOf (const std::vector<ChordData>& chords)
{
    juce::StringArray symbols;

    for (const auto& chord : chords)
        symbols.add (chord.symbol);

    return symbols;
}
