#pragma once

#include "ChordData.h"

#include <map>
#include <vector>

/** Turns progression text into timed, voiced chords.

    An engine's only state is the list of chord texts its last parse rejected, so every job
    makes its own engine as a local object. The chord-quality table is filled at load time and
    only read afterwards; any thread may parse with its own engine.
*/
class ChordEngine
{
public:
    /** Quality name -> intervals above the root, in the row's written order.
        Lookups are exact and case-sensitive.
    */
    static const std::map<juce::String, std::vector<int>> CHORD_FORMULAS;

    /** A copy of the quality's intervals; the empty quality means "maj", an unknown one gives
        an empty list.
    */
    static std::vector<int> getQualityIntervals (const juce::String& quality);

    /** One ChordData per non-empty token, in text order. Never fails: a bad token becomes an
        invalid entry that keeps its place in time, and its chord text goes to rejectedChords.
    */
    std::vector<ChordData> parseProgression (const juce::String& text,
                                             int octave,
                                             InversionType inversionType,
                                             const juce::String& defaultDuration,
                                             BassMotionMode bassMotion);

    /** Pitch class 0..11 of a note name; throws std::runtime_error for anything else. */
    int getNoteIndex (const juce::String& name) const;

    /** Moves the whole voicing by octaves so its mean lies within 6 semitones of the octave's C,
        unless that would push a note outside 0..127. Always returns the notes sorted.
    */
    static std::vector<int> adjustVoicingToTargetOctave (const std::vector<int>& voicing, int octave);

    /** Root position first, then each successive inversion, every list ascending. */
    static std::vector<std::vector<int>> generateInversions (const std::vector<int>& voicing);

    /** Chord texts rejected by the last parse, in token order, duplicates kept. */
    juce::StringArray rejectedChords;

    //==============================================================================
    // Splitting a voiced chord among the Bass, Body and Shimmer layers.
    // All of these are pure and allocate their results, so any thread may call them.

    /** One chord's tones sorted into roles, as semitones above its root. */
    struct ChordRoleAnalysis
    {
        bool valid = false; // the chord's quality was found; otherwise all defaults
        int rootMidiNote = 0;
        int rootPitchClass = 0;
        int fifthInterval = 7; // 7, 6 or 8
        std::vector<int> intervals; // the quality's row, in row order
        std::vector<int> guideIntervals; // thirds and sevenths as written
        std::vector<int> bodyIntervals;
        std::vector<int> extensionIntervals; // written colour tones in compound form
        std::vector<int> colorIntervals; // extensions plus the default ninth and thirteenth
    };

    /** Layer numbers of getArrangementNotesForChord; any other value means Shimmer. */
    static constexpr int bassLayer = 1;
    static constexpr int bodyLayer = 2;
    static constexpr int shimmerLayer = 3;

    /** Whether an analysis counts the colour tones among the body's tones as well. */
    enum class BodyRoles
    {
        withoutColour,
        withColour
    };

    /** Re-reads the chord's quality from its text and sorts the tones into roles; every list
        but intervals is ascending without duplicates. An invalid chord or an unknown quality
        gives an invalid analysis. Throws std::runtime_error when a valid chord with a known
        quality carries an unreadable root name.
    */
    ChordRoleAnalysis analyzeChordRoles (const ChordData& chord, int octave, BodyRoles bodyRoles) const;

    /** The MIDI notes one layer plays, ascending, 0..127, no duplicates.
        Bass rebuilds the slash bass or root in the given octave (and optionally its fifth),
        Body keeps the voiced notes with body roles, Shimmer the highest voiced note.
        An invalid chord or an unreadable root name gives an empty list.
    */
    std::vector<int> getArrangementNotesForChord (const ChordData& chord,
                                                  int layer,
                                                  int octave,
                                                  bool bassAddFifth,
                                                  bool bodyAddRoot,
                                                  bool bodyAddFifth,
                                                  bool bodyWithShimmer) const;

    /** The chord's written colour tones above its root in the given octave, ascending, 0..127,
        no duplicates; empty for an invalid chord or an unreadable root name.
    */
    std::vector<int> getExplicitExtensionNotesForChord (const ChordData& chord, int octave) const;
};
