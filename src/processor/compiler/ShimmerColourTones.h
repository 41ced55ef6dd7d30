#pragma once

#include "engine/ChordData.h"
#include "state/SectionData.h"

#include <vector>

/** Decides, for one chord, which notes the Shimmer layer is offered (the section's Shimmer mode:
    Off, Top, Color or Halo), which written colour tones (sevenths, ninths, elevenths,
    thirteenths, altered tones) go with them, and which colour tones the Body takes over when the
    section's bodyWithShimmer switch is on.

    Pure functions; any thread may call them (the compiler runs them on the chord generation
    thread).
*/
namespace SectionCompiler
{
    struct ShimmerColourTones
    {
        std::vector<int> candidates; // offered to the lane planner, already inside the shimmer window
        std::vector<int> colourNotes; // the colour list for the lane planner; empty when colour is off
        std::vector<int> bodyNotes; // changed only when the Body takes colour tones
    };

    /** The whole colour-tone step of one chord.
        bodyChord and shimmerChord are the chord as parsed in the Body and the Shimmer voicing;
        bodyNotes are the chord's Body notes so far. shimmerWindowLow is the shimmer window's low
        end (span 24) or -1 for none; bodyWindowLow the body window's low end or -1; fixedBody is
        true when a player model (Guitarist, Pianist, Jazz) placed the Body notes.
    */
    ShimmerColourTones buildShimmerColourTones (const ChordData& bodyChord,
                                                const ChordData& shimmerChord,
                                                std::vector<int> bodyNotes,
                                                const SectionMode::SectionData& section,
                                                int shimmerWindowLow,
                                                int bodyWindowLow,
                                                bool fixedBody);

    /** The chord's colour notes (one octave below the base octave) as the Shimmer uses them:
        for a chord whose only written colour tones are sevenths, each seventh drops an octave
        when it still lands in the shimmer window (or there is none). Sorted, unique, 0..127.
        writtenIntervals are the chord's colour tones in semitones above its root (compound form).
    */
    std::vector<int> lowerSeventhOnlyColourNotes (const std::vector<int>& colourNotes,
                                                  int rootPitchClass,
                                                  const std::vector<int>& writtenIntervals,
                                                  int shimmerWindowLow);

    /** The one chord tone Halo adds to the colour notes: the third, fifth or root (in an order
        set by the written sevenths and upper extensions), placed around the colour notes.
        colourNotes must be sorted and not empty. -1 when no voiced note qualifies.
    */
    int findHaloTone (const std::vector<int>& colourNotes,
                      const std::vector<int>& voicedNotes,
                      int rootPitchClass,
                      const std::vector<int>& writtenIntervals);

    /** The Body notes with each colour note whose pitch class they lack placed in the octave that
        best fits them, then folded by rebaseNotesToOctaveWindow (notes, bodyWindowLow).
    */
    std::vector<int> placeBodyColourNotes (std::vector<int> bodyNotes,
                                           const std::vector<int>& bodyColourNotes,
                                           int bodyWindowLow);
}
