#pragma once

#include "AmbientMoodProfile.h"
#include "GenerationRecords.h"

#include "state/SectionData.h"

#include <cstdint>
#include <map>
#include <random>
#include <vector>

/** The mood generator engine: the sixteen built-in moods, one random generator and a short
    memory of the progressions already written per mood.

    Message thread only, one owner per engine: the mood panel and the chord edit popover each
    hold their own. Generation advances the random generator and writes the history, so an
    engine must never be used from two threads at once; ranking and the profile accessors only
    read.
*/
class AmbientGenerator
{
public:
    /** Seeds from the system's random device; when the device cannot be read, from the clock
        mixed with the engine's address. Never throws.
    */
    AmbientGenerator();

    /** A reproducible engine: the same seed draws the same sequence with any standard library. */
    explicit AmbientGenerator (std::uint32_t seed);

    /** A new section for a mood, key and bar count: the best of 32 planned progressions
        (one of the top three, drawn), with the surprises switched on, the mood's voicing,
        scale, tempo and arrangement. An unknown mood plans as "Space" but keeps its own name;
        an unreadable key plans in C but is kept as written; bars below 1 give an empty
        progression and draw nothing, bars above 128 plan 128. Advances the random generator and the mood's history.
    */
    SectionMode::SectionData generateSection (const juce::String& mood,
                                              const juce::String& key,
                                              int bars,
                                              const HarmonicSurpriseSettings& settings);

    /** The section length that suits a mood's chord lengths: 4, 8, 12, 16, 24, 32, 48 or 64;
        16 for an unknown mood. Reads only.
    */
    int getSuggestedBars (const juce::String& mood) const;

    /** The chord slot being edited and what surrounds it, in the key's frame: roots are
        semitones above the tonic (0..11, -1 for none) and degrees index scaleIntervals.
    */
    struct ChordSuggestionContext
    {
        juce::String moodName; // preferred mood, exact name; may name none
        std::vector<int> scaleIntervals; // the key's scale; empty gives no suggestions
        int previousRoot = -1;
        juce::String previousQuality;
        int nextRoot = -1;
        juce::String nextQuality;
        std::vector<int> recentDegrees; // degrees before the slot, oldest first
        int maxCandidates = 7; // scored candidates kept before the extras
    };

    /** Reason codes from which the popover writes its explanation. */
    enum SuggestionReason : int
    {
        scaleColour = 0, // worded by the root's distance from the tonic
        homeChord = 1,
        leadsHome = 2,
        setsUpNext = 3,
        naturalAfterPrevious = 4,
        sharedNotes = 5,
        cinematicShift = 6, // the colour-shift extra
        borrowedCadence = 7 // the cadence extra
    };

    struct RankedChordCandidate
    {
        int degree = -1; // -1 when an extra's root lies outside the scale
        int rootOffset = 0;
        juce::String quality; // empty: the scale's own chord on that degree
        int reason = scaleColour;
        int commonTones = 0; // 0 for extras
        bool sharesMoreWithNext = false;
        float score = 0.0f; // 0 for extras
    };

    /** Best first: at most maxCandidates scored chords with up to two extras inserted after the
        third. Empty for an empty scale or maxCandidates below 1. Reads only.
    */
    std::vector<RankedChordCandidate> rankChordCandidates (const ChordSuggestionContext& context) const;

    /** The moods by name; built at construction and never changed. */
    const std::map<juce::String, AmbientMoodProfile>& getProfiles() const noexcept { return profiles; }

private:
    void initializeMoodProfiles();

    /** The mood's profile, else "Space"'s; nullptr when neither exists. */
    const AmbientMoodProfile* profileFor (const juce::String& mood) const;

    juce::String generateProgression (const juce::String& mood,
                                      const juce::String& key,
                                      int bars,
                                      const HarmonicSurpriseSettings& settings);

    std::map<juce::String, AmbientMoodProfile> profiles;
    std::mt19937 rng;
    std::map<juce::String, std::vector<std::vector<int>>> planHistory; // newest last, at most 6 per mood

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmbientGenerator)
};
