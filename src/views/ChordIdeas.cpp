/*
 * Turns a draft and a key into named chord ideas, working in semitones above the key's tonic. A
 * caller takes a Key from findKey, passes it to describeSlot, has the slot's ranking context
 * ranked, and gives the candidates to makeIdeas with the same Key and Slot, because offsets,
 * degrees and quoted labels only make sense against those. No state is kept between calls.
 */
#include "ChordIdeas.h"

#include "engine/MusicTheory.h"

#include <algorithm>
#include <array>

namespace
{
    using Candidate = AmbientGenerator::RankedChordCandidate;
    using Reason = AmbientGenerator::SuggestionReason;

    // In C++ the remainder takes the sign of the dividend, so -9 % 12 stays -9; adding 12 and
    // reducing again gives 3.
    int modulo12 (int value) { return ((value % 12) + 12) % 12; }

    // Gives null past either end, so callers can ask for the neighbour of the first or last slot.
    // The pointer leads into the caller's vector and holds only while that is unchanged.
    const EditableProgressionToken* tokenAt (const std::vector<EditableProgressionToken>& tokens, int index)
    {
        return index >= 0 && index < (int) tokens.size() ? &tokens[(size_t) index] : nullptr;
    }

    /** Semitones above the key, for a chord the ranking can hear; none for a rest, a missing
        or unreadable token.
    */
    std::optional<int> rootAboveKey (const ChordIdeas::Key& key, const EditableProgressionToken* token)
    {
        if (token == nullptr || token->isRest || ! token->structured)
            return std::nullopt;

        const auto pitchClass = MusicTheory::pitchClassForNote (token->root);

        if (pitchClass < 0)
            return std::nullopt;

        // In a key of pitch class 9, a root of pitch class 0 gives -9, which wraps to 3.
        return modulo12 (pitchClass - key.pitchClass);
    }

    juce::String labelOf (const EditableProgressionToken* token)
    {
        if (token == nullptr)
            return {};

        return token->isRest ? juce::String ("Rest") : chordSymbolForToken (*token);
    }

    /** The popover's own spelling of a quality ("" for the major triad); none when its table
        has no such quality.
    */
    std::optional<juce::String> writableQuality (const juce::String& quality)
    {
        // The table lookup turns an empty name into major, so an empty quality is stopped here
        // before it can pass for the major triad.
        if (quality.isEmpty())
            return std::nullopt;

        if (const auto row = ChordEditPopover::findChordQualityChoice (ScaleLens::canonicalQualityName (quality)))
            return row->quality;

        return std::nullopt;
    }

    juce::String reasonFor (const Candidate& candidate, const ChordIdeas::Slot& slot)
    {
        switch (candidate.reason)
        {
            case Reason::homeChord:            return "Home chord";
            case Reason::leadsHome:            return "Leads home to " + slot.nextLabel;
            case Reason::setsUpNext:           return "Sets up " + slot.nextLabel;
            case Reason::naturalAfterPrevious: return "Natural after " + slot.previousLabel;
            // Two common tones, leaning towards a next chord labelled Am, read "2 notes shared
            // with Am".
            case Reason::sharedNotes:          return juce::String (candidate.commonTones) + " notes shared with "
                                                      + (candidate.sharesMoreWithNext ? slot.nextLabel : slot.previousLabel);
            case Reason::cinematicShift:       return "Cinematic shift, one shared note";
            case Reason::borrowedCadence:      return "Borrowed turn into " + slot.nextLabel;
            default:                           return ChordIdeas::distanceReason (modulo12 (candidate.rootOffset));
        }
    }

    std::optional<ChordIdeas::Idea> ideaFor (const ChordIdeas::Key& key, const ChordIdeas::Slot& slot, const Candidate& candidate)
    {
        // The ranking gives extras outside the scale the degree -1.
        const auto inScale = candidate.degree >= 0 && candidate.degree < (int) key.intervals.size();

        // Only a degree of the scale has a chord of its own to fall back on; any other gives
        // the skip marker, and so does a degree the scale builds no chord on.
        const auto written = writableQuality (candidate.quality);
        // Tests whether a spelling was found, not whether it has text: an empty one is the major
        // triad and must not trigger the fallback.
        const auto quality = written ? *written : ScaleLens::qualityForScaleDegree (key.intervals, candidate.degree);

        if (quality == ScaleLens::skipMarker)
            return std::nullopt;

        ChordIdeas::Idea idea;
        idea.quality = quality;
        // Judged by the root's degree alone, so a chord with a borrowed quality on a scale degree
        // still counts as inside the key.
        idea.outsideKey = ! inScale;

        // Roots of the scale keep their sharp names; only chromatic ones are spelt from the key.
        if (inScale)
        {
            // Built from the quality settled above, so after a fallback the numeral matches the
            // chord that gets written.
            idea.label = ScaleLens::romanNumeralForDegree (candidate.degree, idea.quality);
            // Offset 3 in a key of pitch class 9 makes 12, which wraps to entry 0.
            idea.root = MusicTheory::noteNames()[modulo12 (candidate.rootOffset + key.pitchClass)];
        }
        else
        {
            const auto name = ScaleLens::chromaticChordName (key.root, key.intervals, candidate.rootOffset, idea.quality);
            idea.label = name.numeral;
            idea.root = name.root;
        }

        idea.chordSymbol = idea.root + idea.quality;
        idea.reason = reasonFor (candidate, slot);
        return idea;
    }
}

std::optional<ChordIdeas::Key> ChordIdeas::findKey (const juce::String& root, const juce::String& scaleName)
{
    const auto pitchClass = MusicTheory::pitchClassForNote (root);
    const auto name = MusicTheory::normaliseScaleName (scaleName);
    const auto* scale = MusicTheory::findScaleExact (name);

    // A scale name with no exact match after normalising also yields no key. Later steps rely on
    // both checks and do not repeat them.
    if (pitchClass < 0 || scale == nullptr)
        return std::nullopt;

    return Key { root, name, pitchClass, scale->intervals };
}

ChordIdeas::Slot ChordIdeas::describeSlot (const Key& key,
                                           const std::vector<EditableProgressionToken>& tokens,
                                           int index,
                                           bool replacesChord,
                                           const juce::String& moodName)
{
    // The upper limit is the size, not the last index, so a chord can be added at the end: with 4
    // tokens, index 9 becomes 4, the previous token is 3 and there is no next one.
    const auto slotIndex = juce::jlimit (0, (int) tokens.size(), index);
    const auto* previous = tokenAt (tokens, slotIndex - 1);
    const auto* next = tokenAt (tokens, replacesChord ? slotIndex + 1 : slotIndex);

    Slot slot;
    auto& ranking = slot.ranking;
    ranking.moodName = moodName;
    ranking.scaleIntervals = key.intervals;

    // Root and quality are set together or not at all; beside a rest or an unreadable token the
    // context keeps its defaults.
    if (const auto root = rootAboveKey (key, previous))
    {
        ranking.previousRoot = *root;
        ranking.previousQuality = previous->quality;
    }

    if (const auto root = rootAboveKey (key, next))
    {
        ranking.nextRoot = *root;
        ranking.nextQuality = next->quality;
    }

    // Covers the whole draft before the slot, oldest first, and leaves out the chord being
    // replaced. Rests and roots outside the scale add nothing.
    for (int i = 0; i < slotIndex; ++i)
    {
        if (const auto root = rootAboveKey (key, &tokens[(size_t) i]))
        {
            // The degree is the zero-based position in the intervals: with 0 2 4 5 7 9 11, a root
            // 7 semitones up is degree 4.
            const auto degree = std::find (key.intervals.begin(), key.intervals.end(), *root);

            if (degree != key.intervals.end())
                ranking.recentDegrees.push_back ((int) std::distance (key.intervals.begin(), degree));
        }
    }

    // Labels come from the tokens themselves, so a rest is still quoted although the ranking was
    // given no root for it.
    slot.previousLabel = labelOf (previous);
    slot.nextLabel = labelOf (next);
    return slot;
}

std::vector<ChordIdeas::Idea> ChordIdeas::makeIdeas (const Key& key,
                                                     const Slot& slot,
                                                     const std::vector<AmbientGenerator::RankedChordCandidate>& candidates)
{
    std::vector<Idea> ideas;

    // Keeps the ranking's order, and two candidates on the same root both stay.
    for (const auto& candidate : candidates)
        if (auto idea = ideaFor (key, slot, candidate))
            ideas.push_back (std::move (*idea));

    for (const auto& chord : ScaleLens::makeChordSuggestions (key.root, key.scaleName, (int) key.intervals.size()))
    {
        // Compares roots only, so a ranked G7 keeps the scale's plain chord on G out of the list.
        const auto taken = std::any_of (ideas.begin(), ideas.end(), [&chord] (const Idea& idea) { return idea.root == chord.root; });

        if (taken)
            continue;

        const auto distance = modulo12 (MusicTheory::pitchClassForNote (chord.root) - key.pitchClass);
        // The label keeps just the text before its first space, or all of it when there is none.
        // The closing false marks the chord as inside the key.
        ideas.push_back ({ chord.label.upToFirstOccurrenceOf (" ", false, false), chord.root + chord.quality, chord.root,
                           chord.quality, distanceReason (distance), false });
    }

    return ideas;
}

juce::String ChordIdeas::distanceReason (int semitonesAboveKey)
{
    static constexpr const char* home = "Home chord";
    static constexpr const char* far = "Bold colour, far from home";
    static constexpr const char* gentle = "Gentle move away from home";
    static constexpr const char* close = "Softer colour close to home";
    static constexpr const char* tension = "Builds tension toward home";
    // One entry per semitone, so the wrapped index always lands inside: 7 builds tension, and -1
    // wraps to 11, which does too.
    static constexpr std::array<const char*, 12> reasons { home, far, gentle, close, close, gentle, far, tension, close, close, far, tension };

    return reasons[(size_t) modulo12 (semitonesAboveKey)];
}
