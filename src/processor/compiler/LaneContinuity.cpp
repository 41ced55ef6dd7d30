#include "LayerVoiceLeading.h"
#include "NoteListMaths.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace SectionCompiler
{
    namespace
    {
        using namespace NoteListMaths;

        bool isUniqueSortedNoteList (const std::vector<int>& notes)
        {
            for (size_t i = 0; i < notes.size(); ++i)
                if (! isMidiNote (notes[i]) || (i > 0 && notes[i] <= notes[i - 1]))
                    return false;

            return true;
        }

        /** Small moves cost their size; beyond a fourth and again beyond a sixth they cost
            steeply more, so one wide leap weighs more than several small steps.
        */
        int pairCost (int distance)
        {
            return distance + 4 * std::max (0, distance - 5) + 8 * std::max (0, distance - 9);
        }

        /** The cheapest way to line the shorter list up against a run of the longer one. */
        int bestAlignmentCost (const std::vector<int>& a, const std::vector<int>& b)
        {
            const auto& shorter = a.size() <= b.size() ? a : b;
            const auto& longer = a.size() <= b.size() ? b : a;
            auto best = std::numeric_limits<int>::max();

            for (size_t offset = 0; offset + shorter.size() <= longer.size(); ++offset)
            {
                int cost = 0;

                for (size_t j = 0; j < shorter.size(); ++j)
                    cost += pairCost (std::abs (shorter[j] - longer[offset + j]));

                best = std::min (best, cost);
            }

            return best;
        }

        /** New pitch classes slipped under a held top note blur the line the top note carries. */
        int topNoteMaskingPenalty (const std::vector<int>& current, const std::vector<int>& reference)
        {
            const auto top = reference.back();

            if (! std::binary_search (current.begin(), current.end(), top))
                return 0;

            const auto referenceClasses = pitchClassMask (reference);
            int sum = 0;
            int smallest = std::numeric_limits<int>::max();
            int count = 0;

            for (const auto note : current)
            {
                if (note < top && ! hasPitchClass (referenceClasses, note))
                {
                    sum += top - note;
                    smallest = std::min (smallest, top - note);
                    ++count;
                }
            }

            if (current.size() > reference.size())
                return 14 * sum;

            return count >= 2 ? 14 * (sum - smallest) : 0;
        }

        double continuityOfCleanLists (const std::vector<int>& current, const std::vector<int>& reference, TopNote topNote)
        {
            if (current.empty() || reference.empty())
                return 0.0;

            const auto sizeDifference = std::abs ((int) current.size() - (int) reference.size());
            const auto base = 18 * sizeDifference + bestAlignmentCost (current, reference);
            const auto common = countCommonNotes (current, reference);
            const auto extra = (topNote == TopNote::compared && common > 0) ? topNoteMaskingPenalty (current, reference) : 0;
            return (double) (base + extra - 48 * common);
        }
    }

    double scoreSmoothLaneContinuity (const std::vector<int>& current, const std::vector<int>& reference, TopNote topNote)
    {
        if (current.empty() || reference.empty())
            return 0.0;

        // The searches call this for every candidate pair with lists that are already clean;
        // only foreign input pays for a cleaned copy.
        if (isUniqueSortedNoteList (current) && isUniqueSortedNoteList (reference))
            return continuityOfCleanLists (current, reference, topNote);

        return continuityOfCleanLists (uniqueSortedNoteList (current), uniqueSortedNoteList (reference), topNote);
    }
}
