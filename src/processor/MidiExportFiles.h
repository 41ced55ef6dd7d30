#pragma once

#include "processor/CompiledTypes.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** The standard MIDI files a section is exported as: one track, 128 ticks per quarter note, one
    tick of the file for one tick of the compiled snapshot. A layer file holds one layer on its
    own channel (Bass 2, Body 3, Shimmer 4) after a track name and a marker text for outside
    tools; the All file holds channel 1 as the output layer mode All sends it and the three layer
    channels, and nothing else. Note-ons have velocity 110, note-offs 0.

    Times are whole ticks, and every note-off comes at least one tick after its note-on: a note
    shorter than that ends one tick after it starts, unless its key is struck again sooner
    (where it ends) or on its own tick (where it is left out, the new strike sounding instead).

    Pure functions of a snapshot: any thread.
*/
namespace MidiExport
{
    /** The text of a layer: "Bass", "Body", "Shimmer" for 1, 2, 3; "All" for any other. */
    juce::String layerText (int layer);

    /** "VARNIK_CADRELLE_V1:" and the one-line JSON naming the layer, the section's length in
        quarter notes and, when the section names both, its root pitch class and scale.
    */
    juce::String makeLayerMarkerText (const Compiled::CompiledSnapshot& snapshot, int layer);

    /** The events of a layer file (layer 1 Bass, 2 Body, 3 Shimmer), sorted, pairs matched. */
    juce::MidiMessageSequence makeLayerSequence (const Compiled::CompiledSnapshot& snapshot, int layer);

    /** The events of the All file, sorted, pairs matched. A sounding note that the next chord
        holds with legato is tied into it, however it was struck, as playback ties it; any other
        note ends 4 ticks before the chord that strikes it again, or where it leaves.
    */
    juce::MidiMessageSequence makeAllSequence (const Compiled::CompiledSnapshot& snapshot);

    /** The whole file of one sequence as bytes; no bytes at all when its events do not fit a
        standard MIDI file (a time before 0 or past the largest int, two events more than
        0x0fffffff ticks apart, a track longer than its 32-bit length field), which a long
        enough chord gives, as chord lengths have no upper bound.
    */
    juce::MemoryBlock makeFileBytes (const juce::MidiMessageSequence& sequence);

    /** The bytes of a layer file (1, 2, 3) or, for 0, of the All file; none when the section's
        events do not fit a file.
    */
    juce::MemoryBlock makeExportBytes (const Compiled::CompiledSnapshot& snapshot, int layer);

    /** Replaces whatever file holds with exactly bytes, flushed; false on any failure to open,
        position, truncate, write or flush, after which the file may hold a part of them.
    */
    bool writeExportFile (const juce::File& file, const juce::MemoryBlock& bytes);
}
