/*
 * Brings note lists into an octave or a register window. Folding and constraining both end in the
 * same clean-up, so their results are ascending, unique and within 0..127, and may be shorter than
 * the input when notes meet. Shifting a cluster skips the clean-up and either moves the whole
 * chord or returns nothing.
 */
#include "LayerVoiceLeading.h"
#include "NoteListMaths.h"

#include <algorithm>

namespace SectionCompiler
{
    using namespace NoteListMaths;

    std::vector<int> uniqueSortedNoteList (std::vector<int> notes)
    {
        std::erase_if (notes, [] (int note)
                       { return ! isMidiNote (note); });
        std::sort (notes.begin(), notes.end());
        notes.erase (std::unique (notes.begin(), notes.end()), notes.end());
        return notes;
    }

    std::vector<int> rebaseNotesToOctaveWindow (const std::vector<int>& notes, int base)
    {
        if (base < 0)
            return uniqueSortedNoteList (notes);

        std::vector<int> folded;
        folded.reserve (notes.size());

        // A value outside 0..127 is passed on unchanged so that the clean-up drops it. With base
        // 48, note 67 becomes 48 + 7 = 55.
        for (const auto note : notes)
            folded.push_back (isMidiNote (note) ? std::min (base + note % 12, 127) : note);

        return uniqueSortedNoteList (std::move (folded));
    }

    std::vector<int> constrainNotesToVoicingWindow (const std::vector<int>& notes, int low, int span)
    {
        if (low < 0)
            return uniqueSortedNoteList (notes);

        if (span <= 12)
            return rebaseNotesToOctaveWindow (notes, low);

        // 116..127 is the highest full octave, so a note raised to this floor cannot pass 127.
        const auto floor = std::min (low, 116);
        const auto top = low + span - 1;
        std::vector<int> placed;
        placed.reserve (notes.size());

        for (const auto original : notes)
        {
            if (isInsideWindow (original, low, span))
            {
                placed.push_back (original);
                continue;
            }

            auto note = original;

            // Adding 11 rounds up to whole octaves: with floor 48, note 30 rises by 12 * (29 / 12)
            // = 24 to 54.
            if (note < floor)
                note += 12 * ((floor - note + 11) / 12);

            if (note > top)
                note -= 12 * ((note - top + 11) / 12);

            // Only a window reaching past the top of the MIDI range can leave a note below its
            // low end; such a note takes the window's first octave instead.
            if (note < low)
                note = isMidiNote (original) ? std::min (low + original % 12, 127) : original;

            placed.push_back (note);
        }

        return uniqueSortedNoteList (std::move (placed));
    }

    std::vector<int> shiftNoteClusterByOctaves (const std::vector<int>& notes, int octaves, int low, int span)
    {
        const auto windowSpan = std::max (span, 1);
        std::vector<int> shifted;
        shifted.reserve (notes.size());

        for (const auto note : notes)
        {
            const auto moved = note + 12 * octaves;

            if (! isMidiNote (moved) || ! isInsideWindow (moved, low, windowSpan))
                return {};

            shifted.push_back (moved);
        }

        // Input order is kept, so the voice leading can read front and back of a shifted ascending
        // chord.
        return shifted;
    }
}
