#pragma once

#include "engine/ChordData.h"

#include <vector>

/** Plans the Shimmer line of a section: for every chord one octave placement of its Shimmer notes
    (a "lane"), chosen by a shortest-path search so the line stays in its register, keeps its
    notes apart and moves little from chord to chord.

    Pure functions; any thread may call them (the compiler runs them on the chord generation
    thread). Note lists are ascending MIDI notes. With windowLow >= 0 note n is inside the window
    when windowLow <= n < windowLow + max (windowSpan, 1 when below 2); with windowLow < 0 every
    note is inside.
*/
namespace SectionCompiler
{
    struct ShimmerLaneCandidate
    {
        std::vector<int> notes; // ascending
        double score = 0.0; // lower is better
    };

    /** One lane per input lane, in order; empty for an empty input. */
    std::vector<std::vector<int>> planShimmerLanePath (const std::vector<std::vector<int>>& lanes,
                                                       InversionType type,
                                                       int targetNote,
                                                       int windowLow,
                                                       int windowSpan);

    /** The placements one chord's notes may take, best first, at most 64 and never none. */
    std::vector<ShimmerLaneCandidate> generateShimmerLaneCandidates (const std::vector<int>& notes,
                                                                     InversionType type,
                                                                     int targetNote,
                                                                     int windowLow,
                                                                     int windowSpan);

    /** Cost of a placement against the chord's own notes: distance, width and whole-tone
        neighbours; 0 for an empty candidate.
    */
    double scoreShimmerLaneCandidate (const std::vector<int>& candidate,
                                      const std::vector<int>& reference,
                                      InversionType type,
                                      int targetNote);
}
