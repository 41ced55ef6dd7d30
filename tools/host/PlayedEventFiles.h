#pragma once

#include "PlaySettings.h"
#include "PlayedEvents.h"

namespace CadrelleHost
{
    /** Writes the notes as tab-separated lines under a header line
        `sample beat channel kind note velocity`: the sample counted from the first block, the
        host's beat there, the channel 1..16, `on` or `off`, the note and its velocity. Other
        messages are left out. Replaces the file. Any thread. */
    juce::Result writeEventList (const PlayedEvents& events, const Transport& transport, const juce::File& file);

    /** Writes every channel message as a Standard MIDI File of format 1, 960 ticks per quarter
        note: a first track with the tempo and the 4/4 time signature, then one track per MIDI
        channel that was played, in channel order. Tick 0 is the start of the first block.
        Replaces the file. Any thread. */
    juce::Result writeMidiFile (const PlayedEvents& events, const Transport& transport, const juce::File& file);
}
