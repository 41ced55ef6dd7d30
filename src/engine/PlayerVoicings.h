#pragma once

#include <vector>

/** Models of how a pianist, a guitarist, a bass player and a jazz pianist would voice a chord.

    Each model enumerates every admissible note set within the instrument's reach, scores it and
    keeps the first set with the strictly lowest score, so enumeration order decides ties.
    Every model takes the plain chord notes (ascending, root first), the root's MIDI note and the
    previous voicing (ascending) or nullptr, and returns its voicing sorted ascending.
    Pure functions; any thread, never the audio thread.
*/
namespace Voicings
{
    /** Pitch classes of the notes in order of first appearance, each once. */
    std::vector<int> uniquePitchClassesForNotes (const std::vector<int>& notes);

    /** Empty when no set qualifies; the caller then falls back to a drop-two voicing. */
    std::vector<int> choosePlayablePianoVoicing (const std::vector<int>& chordNotes, int rootNote, const std::vector<int>* previousVoicing);

    /** Never empty for a chord with notes. */
    std::vector<int> choosePlayableGuitarVoicing (const std::vector<int>& chordNotes, int rootNote, const std::vector<int>* previousVoicing);

    /** Never empty for a chord with notes. */
    std::vector<int> choosePlayableBassVoicing (const std::vector<int>& chordNotes, int rootNote, const std::vector<int>* previousVoicing);

    /** Empty when no set qualifies; the caller then falls back to adding the ninth. */
    std::vector<int> chooseRootlessJazzVoicing (const std::vector<int>& chordNotes, int rootNote, const std::vector<int>* previousVoicing);
}
