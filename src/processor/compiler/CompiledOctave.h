#pragma once

#include <juce_core/juce_core.h>

namespace SectionCompiler
{
    /** The base octave as compiled. Saved data may hold any octave; beyond this range every note
        already lies outside 0..127 and is dropped, so limiting it changes no result and keeps the
        note arithmetic from overflowing. Any thread.
    */
    inline int compiledOctave (int baseOctave)
    {
        return juce::jlimit (-10, 20, baseOctave);
    }

    /** A layer's octave offset as compiled. Every reader of saved data limits it further, but a
        direct caller may pass any int: past eleven octaves each note already sits at an edge of
        0..127, so limiting it changes no result and keeps its negation defined. Any thread.
    */
    inline int compiledLayerOctave (int layerOctave)
    {
        return juce::jlimit (-11, 11, layerOctave);
    }
}
