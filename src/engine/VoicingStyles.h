#pragma once

#include "ChordData.h"

#include <vector>

/** The voicing step of the parser: turns a chord's plain tones into the notes that sound.
    Pure functions; any thread.
*/
namespace Voicings
{
    /** Voices one chord.
        @param chordTones  root MIDI note plus each interval of the quality, sorted ascending
        @param rootNote    the root's MIDI note
        @param octave      the parse's base octave
        @param previous    the voicing of the last chord built in this parse, or nullptr
        @returns the voicing, sorted ascending
    */
    std::vector<int> voiceChord (const std::vector<int>& chordTones,
                                 int rootNote,
                                 int octave,
                                 InversionType style,
                                 const std::vector<int>* previous);

    /** The inversion and octave placement of the tones nearest the previous voicing. */
    std::vector<int> chooseSmoothVoicing (const std::vector<int>& chordTones, const std::vector<int>& previous);

    /** Cost of moving from the previous voicing (sorted) to a candidate (sorted); lower is smoother. */
    int smoothVoicingCost (const std::vector<int>& previous, const std::vector<int>& candidate);
}
