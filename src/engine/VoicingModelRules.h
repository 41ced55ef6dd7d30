#pragma once

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

/** Rules shared by the player voicing models. Everything here is allocation-free so the
    models can call it from their inner loops.
*/
namespace Voicings::Rules
{
    /** Score of a rejected candidate; never kept. */
    inline constexpr int rejectedScore = std::numeric_limits<int>::max();

    inline int pitchClassOf (int note) { return ((note % 12) + 12) % 12; }

    /** Interval 0..11 of a pitch class above the root's pitch class. */
    inline int intervalAboveRoot (int pitchClass, int rootPitchClass) { return (pitchClass - rootPitchClass + 12) % 12; }

    inline bool isRoot (int interval) { return interval == 0; }
    inline bool isThird (int interval) { return interval == 3 || interval == 4; }
    inline bool isPerfectFifth (int interval) { return interval == 7; }
    inline bool isAlteredFifth (int interval) { return interval == 6 || interval == 8; }
    inline bool isSeventh (int interval) { return interval == 10 || interval == 11; }

    /** Smallest distance from x to a note of the previous voicing, capped at 128. */
    inline int nearestDistance (int x, const std::vector<int>& previous)
    {
        int nearest = 128;

        for (const auto p : previous)
            nearest = std::min (nearest, std::abs (p - x));

        return nearest;
    }

    /** Fallback of the fretted models: moves each note by whole octaves into [lowest, ceiling),
        sorts, drops duplicates, then removes the middle note until at most maxNotes remain.
        Works in place and never allocates.
    */
    inline void foldIntoRegister (std::vector<int>& notes, int lowest, int ceiling, size_t maxNotes)
    {
        for (auto& note : notes)
        {
            while (note < lowest)
                note += 12;

            while (note >= ceiling)
                note -= 12;
        }

        std::sort (notes.begin(), notes.end());
        notes.erase (std::unique (notes.begin(), notes.end()), notes.end());

        while (notes.size() > maxNotes)
            notes.erase (notes.begin() + (std::ptrdiff_t) (notes.size() / 2));
    }
}
