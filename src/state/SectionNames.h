#pragma once

#include <juce_core/juce_core.h>

/** The names a section stores for its voicings and bass motion, and their numbers.
    The lists are made while the code loads and never change, so any thread may read them.
*/
namespace SectionMode
{
    /** "None" .. "Jazz"; the position is the InversionType value. */
    extern const juce::StringArray& kVoicingNames;

    /** "Strict", "Balanced", "Moving"; the position is the BassMotionMode value. */
    extern const juce::StringArray kBassMotionNames;

    /** Whole-text match ignoring letter case, no trimming; any other name counts as Smooth (2). */
    int voicingIndexForName (const juce::String& name);

    /** "Smooth" for a number outside the list. */
    juce::String voicingNameForIndex (int index);

    /** Whole-text match ignoring letter case, no trimming; any other name counts as Balanced (1). */
    int bassMotionIndexForName (const juce::String& name);

    /** "Balanced" for a number outside the list. */
    juce::String bassMotionNameForIndex (int index);
}
