/*
 * Tallies the played events in one pass and prints three figures at the end. Messages that are not
 * notes are passed over; a note-off only clears its entry in the sounding set, while a note-on
 * also feeds the totals and the chord count. Chord grouping compares neighbouring note-ons, so it
 * relies on the events coming in sample order.
 */
#include "NoteSummary.h"

#include <map>
#include <set>
#include <utility>

namespace CadrelleHost
{
    void printNoteSummary (std::ostream& out, const PlayedEvents& events)
    {
        std::map<int, int> noteOnsPerChannel;
        std::set<std::pair<int, int>> sounding;
        int noteOns = 0;
        int chords = 0;
        // Starts at -2 so that a note-on at sample 0 opens a chord: 0 > -2 + 1 holds, whereas a
        // start of -1 would miss it.
        juce::int64 lastNoteOnSample = -2;

        for (const auto& event : events)
        {
            const auto note = asPlayedNote (event.message);

            if (! note.has_value())
                continue;

            if (! note->on)
            {
                // Erasing a pair that is not in the set does nothing, so a stray note-off has no
                // effect.
                sounding.erase ({ note->channel, note->note });
                continue;
            }

            ++noteOns;
            ++noteOnsPerChannel[note->channel];
            sounding.insert ({ note->channel, note->note });

            // A chord change strikes its re-struck notes one sample after the held ones, so a
            // note-on right after another belongs to the same chord.
            if (event.sample > lastNoteOnSample + 1)
                ++chords;

            // Moves with each note-on, so note-ons at samples 100, 101 and 102 chain into one
            // chord and one at 104 opens the next.
            lastNoteOnSample = event.sample;
        }

        out << "note-ons: " << noteOns;

        if (! noteOnsPerChannel.empty())
        {
            const char* separator = " (";

            for (const auto& [channel, count] : noteOnsPerChannel)
            {
                out << separator << "channel " << channel << ": " << count;
                separator = ", ";
            }

            out << ')';
        }

        out << '\n'
            << "chords: " << chords << '\n'
            << "notes sounding after the stop: " << sounding.size() << '\n';
    }
}
