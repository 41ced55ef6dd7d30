/*
 * Keeps the panel's longer texts in static tables: two are handed out by const reference, and the
 * slash-chord table stays private behind a lookup that returns a new string. The same sixteen mood
 * names are the link between all three tables and are matched as plain text. A renamed mood
 * therefore has to change in the mood list, the reference groups and the explanations together, or
 * a lookup falls through without any error.
 */
#include "MoodPanelTables.h"

const std::array<const char*, 18>& MoodPanelTables::moodEntries()
{
    // Built once, on the first call, which C++ makes thread-safe for a local static, so the
    // returned reference stays valid. An id is the index plus one: "Space" at index 0 is 1, the
    // separators at 6 and 12 take 7 and 13, "Tribal" is 8 and "Ember" 18. Inserting an entry
    // shifts every id after it, so only appending keeps the old ones. The size is part of the
    // type: a missing text would leave a null pointer at the end.
    static const std::array<const char*, 18> entries {
        "Space", "Forest", "Water", "Desert", "Night", "Aurora", separatorEntry,
        "Tribal", "Meadow", "Fog", "Smoke", "Sands", separatorEntry,
        "Velvet", "Noir", "Rust", "Glass", "Ember"
    };

    return entries;
}

const std::array<MoodPanelTables::ReferenceGroup, 3>& MoodPanelTables::referenceGroups()
{
    // The groups hold six, five and five rows, in the same order as the runs between separators in
    // moodEntries.
    static const std::array<ReferenceGroup, 3> groups {
        ReferenceGroup { "Full Scales (7-note)",
                         { { "Space", "Lydian", "60-80", "C, F, G, D#" },
                           { "Forest", "Dorian", "70-95", "D, A, E, G" },
                           { "Water", "Mixolydian", "75-100", "A#, D#, G#, C" },
                           { "Desert", "Phrygian", "50-70", "E, B, F#, A" },
                           { "Night", "Minor", "55-75", "A, D, E, G" },
                           { "Aurora", "Major", "85-110", "D, A, E, F#" } } },
        ReferenceGroup { "Pentatonic & Exotic",
                         { { "Tribal", "Pentatonic Minor", "90-120", "A, E, D, G" },
                           { "Meadow", "Pentatonic Major", "75-100", "G, C, D, F" },
                           { "Fog", "Hirajoshi", "45-65", "F#, B, D#, A#" },
                           { "Smoke", "Blues", "60-85", "E, A, G, A#" },
                           { "Sands", "Egyptian", "55-80", "D, E, A, B" } } },
        ReferenceGroup { "Cinematic",
                         { { "Velvet", "Melodic Minor", "118-128", "C, F, D#, G#" },
                           { "Noir", "Lydian Dominant", "50-70", "D, A#, D#, G" },
                           { "Rust", "Locrian", "55-80", "B, F#, C#, F" },
                           { "Glass", "Whole Tone", "55-75", "C, D, F#, G#" },
                           { "Ember", "Hungarian Minor", "65-90", "C, A, D, F#" } } }
    };

    return groups;
}

juce::String MoodPanelTables::slashChordsExplanation (const juce::String& mood)
{
    struct Explanation
    {
        const char* mood;
        const char* text;
    };

    // The order here is free, because each mood has exactly one entry; it does not follow the mood
    // list.
    static constexpr Explanation explanations[] {
        { "Space", "Slash Chords: Pedal Tone - tonic drone beneath Lydian harmony." },
        { "Desert", "Slash Chords: Pedal Tone - Phrygian drone creates hypnotic darkness." },
        { "Tribal", "Slash Chords: Drone Pedal - primal tonic heartbeat under pentatonic motion." },
        { "Fog", "Slash Chords: Horror Drone - bass never releases, creating static dread." },
        { "Sands", "Slash Chords: Ancient Drone - suspended harmony over tonic pedal." },
        { "Rust", "Slash Chords: Tonic Anchor - pins bass to prevent Locrian collapse." },
        { "Forest", "Slash Chords: Stepwise Descent - bass walks down for pastoral voice leading." },
        { "Water", "Slash Chords: Stepwise Descent - flowing bass motion mirrors Mixolydian pull." },
        { "Night", "Slash Chords: Stepwise Descent - bass descends through natural minor." },
        { "Smoke", "Slash Chords: Walking Bass - blues turnaround inversions for classic walkdown." },
        { "Aurora", "Slash Chords: Color Bass - jazz inversions brighten major with unexpected lows." },
        { "Meadow", "Slash Chords: Pastoral Pedal - warm tonic anchor with gentle folk resolution." },
        { "Velvet", "Slash Chords: Filtered Inversions - deep house bass walks under melodic minor." },
        { "Noir", "Slash Chords: Chromatic Drift - slow bass descent for Tessor-esque atmosphere." },
        { "Glass", "Slash Chords: Contrary Motion - bass dissolves whole-tone symmetry." },
        { "Ember", "Slash Chords: Gothic Counterpoint - dramatic tension against harmony." }
    };

    // The comparison is exact and case-sensitive: "Fog" finds its text, while "fog" or an empty
    // name runs through the table to the general text below.
    for (const auto& explanation : explanations)
        if (mood == explanation.mood)
            return explanation.text;

    return "Slash Chords: Uses a different bass note under the chord for deeper voice separation.";
}
