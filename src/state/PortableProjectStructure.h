#pragma once

#include <juce_core/juce_core.h>

/** The checks of a portable project that need nothing but the JSON itself: shape, types,
    ranges and names. They run before any progression is parsed, so a candidate that is too
    large never reaches the chord engine. Each stops at the first fault.
    Pure functions of their arguments: any thread.
*/
namespace CadrelleState
{
    /** The most sections a portable project may carry. */
    inline constexpr int maxPortableSections = 32;

    /** The longest section name a project keeps, in UTF-8 bytes. */
    inline constexpr size_t maxSectionNameBytes = 256;

    /** The largest progression a section of a project may hold, in UTF-8 bytes and in chords. */
    inline constexpr size_t maxProgressionBytes = 16384;
    inline constexpr int maxChordsPerSection = 256;

    /** The fastest suggested tempo a section of a project may carry, in beats per minute. */
    inline constexpr int maxPortableBpm = 999;

    /** The number of blank-separated tokens of a progression. */
    int countProgressionChords (const juce::String& progression);

    /** True when a project can hold the progression, so a typed one can still be saved. */
    bool fitsProjectLimits (const juce::String& progression);

    /** True when a project can hold the progression once it is spelled as the song keeps it
        (the canonical token spelling a project writes).
    */
    bool fitsProjectLimitsOnceSpelled (const juce::String& progression);

    /** A root note and a scale name the table knows, at most 256 bytes, in any of the spellings
        MusicTheory reads: "F# Harm. Minor", " f#  harm. MINOR ", "Bb Natural Minor". Building a
        state from the project spells them as the table does.
    */
    juce::Result validatePortableScale (const juce::String& text);

    /** Empty when the project's structure is sound, else the message of the first fault. */
    juce::String validatePortableCadrelleProject (const juce::var& project);
}
