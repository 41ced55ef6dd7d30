/*
 * Gathers the messages of successive blocks into one list on a common timeline and reads single
 * messages as notes. A message at position 10 of a block that starts at 512 is stored at sample
 * 522.
 */
#include "PlayedEvents.h"

namespace CadrelleHost
{
    void appendBlockEvents (const juce::MidiBuffer& block, juce::int64 blockStart, PlayedEvents& events)
    {
        for (const auto metadata : block)
            events.push_back ({ blockStart + metadata.samplePosition, metadata.getMessage() });
    }

    std::optional<PlayedNote> asPlayedNote (const juce::MidiMessage& message)
    {
        if (! message.isNoteOnOrOff())
            return std::nullopt;

        // isNoteOn is false for a note-on with velocity 0, so such a message comes out as the end
        // of its note.
        return PlayedNote { message.getChannel(), message.getNoteNumber(), (int) message.getVelocity(), message.isNoteOn() };
    }
}
