#pragma once

/** MIDI note numbers by name, for tables of the notes a test expects. */
namespace MidiNoteNumbers
{
    inline constexpr int C2 = 36, F2 = 41, C3 = 48, C4 = 60, E4 = 64, F4 = 65, G4 = 67, A4 = 69;
}
