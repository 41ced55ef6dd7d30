#pragma once

#include "ChordData.h"

#include <vector>

/** The fixed vocabulary of notes, scales and voicing styles.

    Every table is created once on first use (thread-safe) and never changes afterwards, so
    any thread may read it.
*/
namespace MusicTheory
{
    struct ScaleDefinition
    {
        juce::String name;
        std::vector<int> intervals; // semitones above the tonic, ascending, first is 0
    };

    /** "C" .. "B", sharps only; the position is the pitch class. */
    const juce::StringArray& noteNames();

    /** "None" .. "Jazz"; the position is the InversionType value. */
    const juce::StringArray& voicingNames();

    /** The 20 scales, in menu order. */
    const std::vector<ScaleDefinition>& scales();

    /** Pitch class 0..11 of a note name such as "F#", "bb" or "DB"; -1 for anything else. */
    int pitchClassForNote (const juce::String& name);

    /** The note name as noteNames() spells it, for any name pitchClassForNote reads ("bb" and
        "Bb" give "A#", " f# " gives "F#"); the empty text for anything that is no note name.
    */
    juce::String canonicalNoteName (const juce::String& name);

    /** The first row whose name equals the text exactly, or nullptr. */
    const ScaleDefinition* findScaleExact (const juce::String& name);

    /** Maps long scale names onto the table's short ones; always returns a name of the table,
        "Major" for anything unknown.
    */
    juce::String normaliseScaleName (const juce::String& name);

    /** The voicing style for a voicing name, ignoring letter case; any other name is Smooth. */
    InversionType voicingTypeFromName (const juce::String& name);
}
