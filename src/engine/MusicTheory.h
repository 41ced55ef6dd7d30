#pragma once

#include "ChordData.h"
#include "io/Blanks.h"

#include <vector>

/** The fixed vocabulary of notes, scales and voicing styles.

    Names from outside are read alike under any locale the host puts in force: letter case is
    folded for ASCII letters only, and every Unicode blank counts as a blank.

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

    /** Whether the text is a voicing name, in any letter case. */
    bool isVoicingName (const juce::String& name);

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

    /** What separates the words of a scale name, and a key from its scale name: every blank
        Unicode knows, so a no-break space typed between "F#" and "Dorian" separates them too.
    */
    inline const juce::String& scaleWordBreaks() { return varnik::blanks::all(); }

    /** The table's name for a name of the table or one of its long forms ("Natural Minor" is
        "Minor"), read in any letter case, with white space around it or several blanks between
        its words ("  natural  MINOR " gives "Minor"); the empty text for anything else.
    */
    juce::String tableScaleName (const juce::String& name);

    /** tableScaleName, with "Major" for anything it does not know; always a name of the table. */
    juce::String normaliseScaleName (const juce::String& name);

    struct KeyAndScale
    {
        juce::String root; // the first word as written ("bb", "f#"); empty when it is no note name
        juce::String scale; // the rest, trimmed, as written
    };

    /** A key written before its scale name, as presets and projects write it ("F# Dorian",
        " a  natural minor "), split at the first white space. Only a first word that is a note
        name is a root, so "Whole Tone" is a scale name whole. Neither part is spelled anew.
    */
    KeyAndScale splitKeyAndScale (const juce::String& text);

    /** The voicing style for a voicing name, ignoring letter case; any other name is Smooth. */
    InversionType voicingTypeFromName (const juce::String& name);
}
