#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <map>
#include <vector>

/** One slash bass a mood may put under a chord degree. Plain value. */
struct SlashBassRule
{
    int bassDegree = 0; // a scale degree, taken modulo the scale's size
    float probability = 0.0f; // 0..1; a likelier rule offers its bass more cheaply
};

/** One chord of an ending formula. Plain value. */
struct CadenceStep
{
    int semitoneOffset = 0; // root above the tonic, taken modulo 12
    juce::String quality;
};

/** Weight of a degree by its position in a transition list; positions 4 and later weigh the
    last entry.
*/
inline constexpr std::array<float, 5> kListedTransitionWeights { 1.0f, 0.7f, 0.5f, 0.35f, 0.25f };

/** Everything that describes one mood: its scale, the qualities allowed on each degree, its
    chord lengths, how its degrees follow each other, its slash basses, cadences, voicing,
    register and tempo.

    A plain value record. Built once by the engine that owns it and only read afterwards, so
    any number of readers on the owner's thread may share it.
*/
struct AmbientMoodProfile
{
    juce::String name;
    juce::String description;
    juce::String scaleName;
    std::vector<int> scaleIntervals; // semitones above the tonic per degree; first is 0

    /** Degree -> allowed quality names in choice order; the empty name is the major triad. */
    std::map<int, std::vector<juce::String>> qualitiesByDegree;

    /** Bars as decimal text; repeats count again in the mean. */
    std::vector<juce::String> chordLengths;

    int voicingIndex = 5; // position in MusicTheory::voicingNames()
    int registerOctave = 3; // layer octaves move by registerOctave - 3
    int tempoMin = 70;
    int tempoMax = 90;

    /** Weight per degree; a degree beyond the list weighs 0.5. */
    std::vector<float> degreeWeights { 1.0f, 0.6f, 0.4f, 0.9f, 0.5f, 0.8f, 0.2f };

    /** Preferred degrees, in order; read through getSelectableDegrees, which repairs it. */
    std::vector<int> selectableDegrees;

    /** Degree sequences for the first segment of a plan; entries taken modulo the scale size. */
    std::vector<std::vector<int>> degreeTemplates;

    /** Degree -> the degrees that may follow it, best first. */
    std::map<int, std::vector<int>> degreeTransitions;

    std::map<int, std::vector<SlashBassRule>> slashBassRules;

    /** Bass-line style 0..3: picks the extra bass candidates, the bass-motion costs and the
        bass term of the candidate score. It does not switch cadences on or off.
    */
    int cadenceMode = 0;

    std::vector<std::vector<CadenceStep>> cadencePatterns;
};
