#pragma once

#include <cmath>

/** Where a host beat falls when every section is laid end to end from beat 0 and the whole song
    repeats. Allocation-free, so the audio thread may call it.
*/
namespace SectionMode
{
    struct SectionTimelinePosition
    {
        int sectionIndex = -1;
        double sectionStartBeat = 0.0;
        double beatInSection = 0.0;
    };

    /** Sections shorter than this still take this much room, so an empty one is passed through. */
    inline constexpr double minimumSectionBeats = 0.0001;

    /** @param lengthOfSection  callable int -> double, section i's length in beats */
    template <typename LengthOfSection>
    SectionTimelinePosition locateSectionTimelinePosition (double beat, int sectionCount, LengthOfSection&& lengthOfSection)
    {
        if (! std::isfinite (beat) || sectionCount <= 0)
            return {};

        double total = 0.0;

        for (int i = 0; i < sectionCount; ++i)
        {
            const auto length = lengthOfSection (i);

            if (std::isinf (length))
                return {};

            total += std::fmax (length, minimumSectionBeats);
        }

        if (! std::isfinite (total) || total <= 0.0)
            return {};

        auto w = std::fmod (beat, total);

        if (w < 0.0)
            w += total;

        double start = 0.0;

        for (int i = 0; i < sectionCount; ++i)
        {
            const auto end = start + std::fmax (lengthOfSection (i), minimumSectionBeats);

            if (w < end || i == sectionCount - 1)
                return { i, beat - w + start, w - start };

            start = end;
        }

        return {};
    }
}
