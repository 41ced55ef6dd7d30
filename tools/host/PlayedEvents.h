#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

namespace CadrelleHost
{
    /** A MIDI message the plug-in played, at its sample counted from the start of the first
        block. Plain data; any thread. */
    struct PlayedEvent
    {
        juce::int64 sample = 0;
        juce::MidiMessage message;
    };

    using PlayedEvents = std::vector<PlayedEvent>;

    /** A note event as a listener hears it: a note-on with velocity 0 ends the note. */
    struct PlayedNote
    {
        int channel = 0;
        int note = 0;
        int velocity = 0;
        bool on = false;
    };

    /** Appends the messages of one processed block, which began at blockStart. Any thread. */
    void appendBlockEvents (const juce::MidiBuffer& block, juce::int64 blockStart, PlayedEvents& events);

    /** The note the message starts or ends, or nothing for any other message. Any thread. */
    std::optional<PlayedNote> asPlayedNote (const juce::MidiMessage& message);
}
