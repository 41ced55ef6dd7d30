#pragma once

#include <vector>

/** Small measures of note lists shared by the compiler's placement routines. */
namespace SectionCompiler::NoteListMaths
{
    inline int pitchClassOf (int note)
    {
        return ((note % 12) + 12) % 12;
    }

    /** A window with a low end below 0 holds every note. */
    inline bool isInsideWindow (int note, int low, int span)
    {
        return low < 0 || (note >= low && note < low + span);
    }

    inline bool isMidiNote (int note)
    {
        return note >= 0 && note <= 127;
    }

    /** Bit p is set when some note has pitch class p. */
    inline unsigned pitchClassMask (const std::vector<int>& notes)
    {
        unsigned mask = 0;

        for (const auto note : notes)
            mask |= 1u << pitchClassOf (note);

        return mask;
    }

    inline bool hasPitchClass (unsigned mask, int note)
    {
        return (mask & (1u << pitchClassOf (note))) != 0;
    }

    /** Arithmetic mean; 0 for an empty list. */
    inline double meanOf (const std::vector<int>& notes)
    {
        if (notes.empty())
            return 0.0;

        double sum = 0.0;

        for (const auto note : notes)
            sum += note;

        return sum / (double) notes.size();
    }

    /** Highest minus lowest of an ascending, non-empty list. */
    inline int spanOf (const std::vector<int>& sortedNotes)
    {
        return sortedNotes.back() - sortedNotes.front();
    }

    /** Notes that both ascending, duplicate-free lists hold. */
    inline int countCommonNotes (const std::vector<int>& a, const std::vector<int>& b)
    {
        int common = 0;
        auto ia = a.begin();
        auto ib = b.begin();

        while (ia != a.end() && ib != b.end())
        {
            if (*ia < *ib)
                ++ia;
            else if (*ib < *ia)
                ++ib;
            else
            {
                ++common;
                ++ia;
                ++ib;
            }
        }

        return common;
    }
}
