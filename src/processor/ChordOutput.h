#pragma once

#include "CompiledTypes.h"

/** Finding the chord that sounds at a position of a compiled section. Any thread. */
namespace ChordOutput
{
    /** Index of the chord with start <= tick < start + length, or -1. Tries the hint and the chord
        after it first, as playback mostly moves forward by at most one chord.
    */
    int findChordIndexAtTick (const std::vector<Compiled::CompiledChord>& chords, double tick, int hint) noexcept;
}
