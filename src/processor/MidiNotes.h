#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

enum class NoteSwitch
{
    on,
    off
};

/** A three-byte note message: status 0x90 or 0x80 plus the channel (1..16, clamped), the note
    masked to 7 bits. Allocation-free; audio thread.
*/
inline juce::MidiMessage makeNoteMessage (NoteSwitch noteSwitch, int channel, int note, int velocity) noexcept
{
    const auto status = (noteSwitch == NoteSwitch::on ? 0x90 : 0x80) + juce::jlimit (0, 15, channel - 1);
    return juce::MidiMessage (status, note & 0x7f, velocity);
}
