#pragma once

#include <juce_core/juce_core.h>

/** The small records the mood generator's pipeline passes between its steps.
    Plain values; any thread may use its own copies.
*/

/** The mood panel's four switches. */
struct HarmonicSurpriseSettings
{
    bool fifthOfFifth = false; // "{V/V}"
    bool tritoneSubstitute = false; // "{TT}"
    bool chromaticMediant = false; // "{CM}"
    bool slashChords = false; // the planner may give chords slash basses
};

/** Same numbering as the chord function tag the parser reads back from the markers. */
enum SurpriseType : int
{
    noSurprise = 0,
    secondaryDominant = 1,
    tritoneSubstitution = 2,
    chromaticMediant = 3
};

/** One chord of a planned progression, in the key's frame (roots above the tonic). */
struct PlannedChord
{
    int degree = 0; // -1 when the root is not a degree of the scale
    int rootOffset = 0; // 0..11 above the tonic
    float length = 0.0f; // bars
    int segment = 0; // 0 or 1
    bool fromCadence = false;
    juce::String quality; // empty is the major triad
    juce::String bassNote; // slash-bass note name; empty when there is none
    int bassOffset = -1; // slash bass above the tonic, -1 when there is none
    int surprise = noSurprise; // a SurpriseType
};

/** One candidate bass of a planned chord. */
struct BassOption
{
    int pitchClass = 0; // absolute, 0..11
    float cost = 0.0f; // lower is better
};
