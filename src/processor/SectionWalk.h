#pragma once

#include "state/SectionTimeline.h"

#include <algorithm>

/** Where playback stands in a chain of sections that loops one section or advances through them,
    and how it moves to a later host position. Allocation-free, so the audio thread may call it.
*/
namespace SectionWalk
{
    struct Position
    {
        int section = 0;            // the section this pass plays
        int queuedSection = -1;     // played after this pass, -1 none
        double passStartBeat = 0.0; // host beat at which this pass began
    };

    /** The pass that follows the current one begins: the queued section, else the next one when
        advancing (the first after the last), else the same section again.
    */
    inline void beginNextPass (Position& position, int sectionCount, bool advance) noexcept
    {
        if (position.queuedSection >= 0)
        {
            position.section = std::min (position.queuedSection, sectionCount - 1);
            position.queuedSection = -1;
        }
        else if (advance)
        {
            position.section = (position.section + 1) % sectionCount;
        }
    }

    /** Moves the position on until its pass holds the beat; returns whether a new pass began.
        The work is bounded by the number of sections, however far the beat lies ahead: after the
        first step the passes either repeat one section or cycle through all of them, so whole
        cycles are skipped in one go.
        @param lengthOfSection  callable int -> double, section i's length in beats
    */
    template <typename LengthOfSection>
    bool walkTo (Position& position, double beat, int sectionCount, bool advance, LengthOfSection&& lengthOfSection)
    {
        const auto passLength = [&] (int section) { return std::max (lengthOfSection (section), SectionMode::minimumSectionBeats); };

        if (position.passStartBeat + passLength (position.section) > beat)
            return false;

        position.passStartBeat += passLength (position.section);
        beginNextPass (position, sectionCount, advance);

        if (position.passStartBeat + passLength (position.section) > beat)
            return true;

        const auto first = position.section;
        const auto cycleLength = advance ? sectionCount : 1;
        const auto location = SectionMode::locateSectionTimelinePosition (beat - position.passStartBeat, cycleLength,
                                                                          [&] (int i) { return lengthOfSection ((first + i) % sectionCount); });

        if (location.sectionIndex >= 0)
        {
            position.section = (first + location.sectionIndex) % sectionCount;
            position.passStartBeat = beat - location.beatInSection;
        }

        // Rounding may leave the pass ending exactly at the beat; the next passes then begin
        // there, as they would one at a time.
        for (int step = 0; step <= cycleLength && position.passStartBeat + passLength (position.section) <= beat; ++step)
        {
            position.passStartBeat += passLength (position.section);
            beginNextPass (position, sectionCount, advance);
        }

        return true;
    }
}
