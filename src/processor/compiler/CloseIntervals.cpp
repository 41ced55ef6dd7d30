/*
 * Runs a greedy search: each pass tries the notes of each close pair an octave down and up, keeps
 * the single move that lowers the closeness count most, and starts again from the new chord. A
 * score built from lane continuity, drift from the starting chord and the target only settles
 * ties. The list stays ascending and duplicate-free between passes, which the closeness count and
 * the span need.
 */
#include "LayerVoiceLeading.h"
#include "NoteListMaths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SectionCompiler
{
    namespace
    {
        using namespace NoteListMaths;

        /** A semitone between two notes of the same line counts 2, a whole tone 1. */
        int closeness (const std::vector<int>& sortedNotes)
        {
            int total = 0;

            // The inner loop stops at the first note more than 2 above, which needs ascending
            // input. For 60, 61, 62 the pairs add 2 + 1 + 2 = 5.
            for (size_t i = 0; i < sortedNotes.size(); ++i)
                for (size_t j = i + 1; j < sortedNotes.size() && sortedNotes[j] - sortedNotes[i] <= 2; ++j)
                    total += 3 - (sortedNotes[j] - sortedNotes[i]);

            return total;
        }

        struct Trial
        {
            std::vector<int> notes;
            int closeness = std::numeric_limits<int>::max();
            double score = std::numeric_limits<double>::max();
        };
    }

    std::vector<int> resolveSameLineCloseIntervals (const std::vector<int>& notes,
                                                    const std::vector<int>& previous,
                                                    int windowLow,
                                                    int windowSpan,
                                                    int target)
    {
        auto current = constrainNotesToVoicingWindow (notes, windowLow, windowSpan);

        if (current.size() < 2)
            return current;

        auto currentCloseness = closeness (current);

        if (currentCloseness <= 0)
            return current;

        const auto startMean = meanOf (current);
        const auto startSpan = spanOf (current);

        const auto inside = [&] (int note)
        { return isMidiNote (note) && isInsideWindow (note, windowLow, windowSpan); };

        constexpr int maxPasses = 8;

        for (int pass = 0; pass < maxPasses; ++pass)
        {
            Trial best;

            const auto tryMove = [&] (size_t index, int shift)
            {
                const auto moved = current[index] + shift;

                if (! inside (moved))
                    return;

                auto trial = current;
                trial[index] = moved;
                trial = uniqueSortedNoteList (std::move (trial));

                // A shorter list means the moved note landed on one already there, which would
                // lose a chord note.
                if (trial.size() != current.size() || ! std::all_of (trial.begin(), trial.end(), inside))
                    return;

                const auto trialCloseness = closeness (trial);

                if (trialCloseness >= currentCloseness || trialCloseness > best.closeness)
                    return;

                const auto mean = meanOf (trial);
                // Drift and span are measured from the starting chord, so earlier moves still
                // count in later passes. Moving 60 up in 60, 62 gives 62, 72: the mean rises 6 and
                // the span grows 8, adding 24 + 16 = 40.
                const auto score = scoreSmoothLaneContinuity (trial, previous, TopNote::ignored)
                                   + 4.0 * std::abs (mean - startMean)
                                   + 2.0 * std::max (0, spanOf (trial) - startSpan)
                                   + (target >= 0 ? 0.25 * std::abs (mean - target) : 0.0);

                if (trialCloseness < best.closeness || score < best.score)
                    best = { std::move (trial), trialCloseness, score };
            };

            for (size_t i = 0; i < current.size(); ++i)
            {
                for (size_t j = i + 1; j < current.size() && current[j] - current[i] <= 2; ++j)
                {
                    for (const auto index : { i, j })
                    {
                        tryMove (index, -12);
                        tryMove (index, 12);
                    }
                }
            }

            // No move lowers the closeness any more, so the close pairs that remain stay as they
            // are.
            if (best.notes.empty())
                break;

            current = std::move (best.notes);
            currentCloseness = best.closeness;

            if (currentCloseness == 0)
                break;
        }

        return current;
    }
}
