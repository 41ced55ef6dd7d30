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

    /** A root note, exactly one blank and the exact name of a known scale ("F# Harm. Minor"),
        at most 256 bytes, no other white space.
    */
    juce::Result validatePortableScale (const juce::String& text);

    /** Empty when the project's structure is sound, else the message of the first fault. */
    juce::String validatePortableCadrelleProject (const juce::var& project);
}
