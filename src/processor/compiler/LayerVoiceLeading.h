#pragma once

#include "engine/ChordData.h"

#include <vector>

/** Note placement for the section compiler: folding notes into an octave or a register window,
    shifting chords by octaves, and leading the Bass and Body layers from chord to chord.

    Every function is pure (no state, results are new lists), so any thread may call them; the
    compiler runs them on the chord generation thread.

    A window is a low end and a span: with a low end below 0 there is no window and every note is
    inside; otherwise note n is inside when low <= n < low + span. "target" is a note the result
    is drawn towards, or -1 for none; "previous" is the same layer's notes in the chord before
    (empty for the first chord).
*/
namespace SectionCompiler
{
    /** Drops values outside 0..127, sorts ascending and removes duplicates. */
    std::vector<int> uniqueSortedNoteList (std::vector<int> notes);

    /** Folds every note to base + its pitch class (capped at 127), so each pitch class sounds
        once inside base..base + 11; with base < 0 the notes are only cleaned up.
    */
    std::vector<int> rebaseNotesToOctaveWindow (const std::vector<int>& notes, int base);

    /** Moves notes outside the window by whole octaves into it; a window of 12 or less folds
        like rebaseNotesToOctaveWindow. Sorted, unique, 0..127.
    */
    std::vector<int> constrainNotesToVoicingWindow (const std::vector<int>& notes, int low, int span);

    /** Every note moved by the same number of octaves, in input order; empty when any moved note
        leaves 0..127 or (low >= 0) the window low..low + max (span, 1) - 1.
    */
    std::vector<int> shiftNoteClusterByOctaves (const std::vector<int>& notes, int octaves, int low, int span);

    /** Whether a continuity score also guards the reference's top note. */
    enum class TopNote
    {
        ignored,
        compared
    };

    /** How far one chord's notes lie from a reference chord's; lower is smoother, shared notes
        lower it further. With the top note compared it also penalises new pitch classes placed
        under the reference's top note when that top note is held. 0 when either list is empty.
    */
    double scoreSmoothLaneContinuity (const std::vector<int>& current, const std::vector<int>& reference, TopNote topNote);

    /** The Bass notes folded into the octave at windowLow, shifted by the octave that best
        follows the previous Bass notes.
    */
    std::vector<int> voiceLeadBassNotes (const std::vector<int>& notes, const std::vector<int>& previous, int target, int windowLow);

    /** Chooses the octave of each Body note (Smooth or Bassist voicing) to follow the previous
        Body notes smoothly inside the window.
    */
    std::vector<int> voiceLeadBodyNotes (const std::vector<int>& notes,
                                         const std::vector<int>& previous,
                                         InversionType voicing,
                                         int target,
                                         int windowLow,
                                         int windowSpan);

    /** Constrains the notes to the window, then moves single notes by an octave to open up
        semitone and whole-tone clusters while staying close to the previous chord.
    */
    std::vector<int> resolveSameLineCloseIntervals (const std::vector<int>& notes,
                                                    const std::vector<int>& previous,
                                                    int windowLow,
                                                    int windowSpan,
                                                    int target);
}
