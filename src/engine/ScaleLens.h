#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** How chords relate to a key and scale, for the chord editing views. Stateless; any thread. */
namespace ScaleLens
{
    struct ChordSuggestion
    {
        juce::String label; // roman numeral, a blank, then root and quality, e.g. "V G"
        juce::String root; // sharps-only note name
        juce::String quality; // empty for a major triad
    };

    /** Returned by qualityForScaleDegree for a degree that carries no usable chord. */
    inline const juce::String skipMarker { "__skip__" };

    juce::String canonicalQualityName (juce::String quality);

    /** The chord's tones as pitch classes relative to the root, first-seen order, no repeats. */
    std::vector<int> intervalsForQuality (const juce::String& quality);

    bool qualityFitsScale (const juce::String& keyRoot,
                           const juce::String& scaleName,
                           const juce::String& chordRoot,
                           const juce::String& quality);

    juce::String qualityForScaleDegree (const std::vector<int>& scaleIntervals, int degree);

    juce::String romanNumeralForDegree (int degree, const juce::String& quality);

    struct ChromaticChordName
    {
        juce::String numeral; // "bVII", "#iv": a degree with its accidental
        juce::String root; // spelt on the degree's letter from the key: "Eb" in F, not "D#"
    };

    /** Names a chord whose root, rootOffset semitones above the key, lies outside the scale.
        The degree and accidental come from the major scale, re-read against the scale's own
        degree when it has seven notes; the numeral is lower case for minor and diminished
        qualities. A root that the degree's letter cannot spell with one accidental keeps its
        sharp name; a key that names no note gives no root.
    */
    ChromaticChordName chromaticChordName (const juce::String& keyRoot,
                                           const std::vector<int>& scaleIntervals,
                                           int rootOffset,
                                           const juce::String& quality);

    /** The abbreviation a section chip's badge shows ("Harm. Minor" gives "Harm m"); a name
        outside the table comes back unchanged.
    */
    juce::String shortScaleName (const juce::String& scaleName);

    std::vector<ChordSuggestion> makeChordSuggestions (const juce::String& keyRoot,
                                                       const juce::String& scaleName,
                                                       int maximum);
}
