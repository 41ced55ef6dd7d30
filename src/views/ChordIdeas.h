#pragma once

#include "ChordEditPopover.h"

#include <optional>
#include <vector>

/** How the chord edit popover's ideas for one chord slot are made: the ranking's view of the
    draft around the slot, then each ranked candidate named in the key (numeral, root spelling,
    reason), then the key's own chords whose roots no candidate took. Pure; message thread, like
    the popover that holds the ranking engine.
*/
namespace ChordIdeas
{
    using Idea = ChordEditPopover::ContextualChordSuggestion;

    /** The key the ideas are named in. */
    struct Key
    {
        juce::String root; // as the popover holds it; names a note
        juce::String scaleName; // normalised
        int pitchClass = 0;
        std::vector<int> intervals;
    };

    /** None when the root names no note: then there are no ideas at all. */
    std::optional<Key> findKey (const juce::String& root, const juce::String& scaleName);

    /** The slot between its neighbours: what the ranking reads, and the neighbours as the
        reasons quote them ("Rest", a chord symbol, or empty where there is no chord).
    */
    struct Slot
    {
        AmbientGenerator::ChordSuggestionContext ranking;
        juce::String previousLabel, nextLabel;
    };

    /** index is clamped into the draft. replacesChord: the slot holds the chord being edited,
        so the next chord is the one after it; otherwise a chord goes in before tokens[index].
    */
    Slot describeSlot (const Key& key,
                       const std::vector<EditableProgressionToken>& tokens,
                       int index,
                       bool replacesChord,
                       const juce::String& moodName);

    /** Best first. A candidate whose quality the popover cannot write takes its degree's own
        chord, or is left out when it lies outside the scale. No limit: the buttons page.
    */
    std::vector<Idea> makeIdeas (const Key& key,
                                 const Slot& slot,
                                 const std::vector<AmbientGenerator::RankedChordCandidate>& candidates);

    /** Worded by how far the root lies above the key, 0..11 semitones. */
    juce::String distanceReason (int semitonesAboveKey);
}
