/*
 * Searches a window of at most 20 notes for the cheapest chord voicing, preferring to leave out
 * the root when the chord has a third and a sixth or seventh. The constructor turns the chord into
 * pitch-class masks, size limits and an ascending candidate list with per-note costs. The
 * recursive search then grows sets from that list, handing running sums down and scoring each set
 * that is large enough. Costs are positive and rewards negative, so the lowest total wins. The
 * result can be read only after the search has run.
 */
#include "PlayerVoicings.h"
#include "VoicingModelRules.h"

#include <array>
#include <bitset>
#include <cmath>

namespace
{
    namespace Rules = Voicings::Rules;

    // The register window runs from 10 below to 9 above the C of the root's octave, so a set
    // never spans more than 19 semitones and the 30-semitone span limit never binds.
    constexpr int windowBelowBase = 10;
    constexpr int windowAboveBase = 9;
    // Both ends of the window count: 10 + 9 + 1 = 20, which is also the capacity of the candidate
    // array.
    constexpr int windowNoteCount = windowBelowBase + windowAboveBase + 1;
    // Must not be less than the highest value maxNotes can take, since the set arrays are indexed
    // up to it.
    constexpr int largestSet = 5;

    using PitchClassSet = unsigned int; // bit p stands for pitch class p

    PitchClassSet setHolding (int pitchClass) { return 1u << pitchClass; }

    int countOf (PitchClassSet set) { return (int) std::bitset<12> (set).count(); }

    /** One call's enumeration of rootless sets, ascending, one note per pitch class.

        Every term that depends on a single note or on an adjacent pair is added as the set
        grows, so scoring a set costs a handful of pitch-class tests whatever its size.
    */
    class RootlessSetSearch
    {
    public:
        // Needs at least one chord note, because the lowest one is dereferenced straight away.
        RootlessSetSearch (const std::vector<int>& chordNotes, int rootPitchClass, const std::vector<int>* previousVoicing)
            : rootPc (rootPitchClass)
        {
            // Chord intervals are measured from this note but the masks from rootPc. The two agree
            // because the chord arrives ascending with its root first.
            const auto lowestPlain = *std::min_element (chordNotes.begin(), chordNotes.end());
            bool minorThird = false, majorThird = false, minorSeventh = false;

            for (const auto note : chordNotes)
            {
                const auto interval = (note - lowestPlain) % 12;
                minorThird = minorThird || interval == 3;
                majorThird = majorThird || interval == 4;
                chordHasSixth = chordHasSixth || interval == 9;
                chordHasSeventh = chordHasSeventh || Rules::isSeventh (interval);
                minorSeventh = minorSeventh || interval == 10;
                chordHasPerfectFifth = chordHasPerfectFifth || Rules::isPerfectFifth (interval);
                chordHasAlteredFifth = chordHasAlteredFifth || Rules::isAlteredFifth (interval);
                chordHasNinth = chordHasNinth || interval == 1 || interval == 2 || interval == 3;
            }

            const auto chordHasThird = minorThird || majorThird;
            dominant = majorThird && minorSeventh;
            qualified = chordHasThird && (chordHasSeventh || chordHasSixth);

            rootBit = setHolding (rootPc);
            // With both thirds present the major one is the chord's third, and 3 is left to act as
            // a ninth. Zero means no third and switches off the third's term in the score.
            chordThirdBit = chordHasThird ? intervalBit (majorThird ? 4 : 3) : 0;
            seventhBits = intervalBit (10) | intervalBit (11);
            thirteenthBit = intervalBit (9);
            ninthBits = intervalBit (1) | intervalBit (2) | intervalBit (3);
            alteredFifthBits = intervalBit (6) | intervalBit (8);
            perfectFifthBit = intervalBit (7);

            for (const auto note : chordNotes)
            {
                const auto written = note - lowestPlain;
                const auto interval = written % 12;

                // A tension is a note written an octave or more above the lowest, or an altered
                // note of a dominant at any height. Written intervals 0, 4, 7, 10, 14, 21 give two
                // tensions, 2 and 9.
                if (written > 11 || (dominant && (interval == 1 || interval == 3 || interval == 6 || interval == 8)))
                    tensionBits |= intervalBit (interval);
            }

            PitchClassSet allowed = 0;

            for (const auto pc : Voicings::uniquePitchClassesForNotes (chordNotes))
                allowed |= setHolding (pc);

            // Counted before the extra ninth and thirteenth join, so a chord of 0 and 7 alone has
            // a minimum size of two, not three.
            const auto chordPitchClassCount = countOf (allowed);
            allowed |= intervalBit (2);

            if (dominant && ! chordHasAlteredFifth)
                allowed |= thirteenthBit;

            minNotes = qualified ? 3 : std::min (chordPitchClassCount, 3);
            tensionCount = countOf (tensionBits);
            maxNotes = tensionCount >= 2 ? 5 : 4;

            // A lowest note of 62 gives base 60 and a window of 50 to 69. Near the ends of the
            // MIDI range the window is cut short.
            base = 12 * (lowestPlain / 12);
            low = std::clamp (base - windowBelowBase, 0, 127);
            const auto high = std::clamp (base + windowAboveBase, 0, 127);

            hasPrevious = previousVoicing != nullptr && ! previousVoicing->empty();
            PitchClassSet previousPitchClasses = 0;

            if (hasPrevious)
            {
                previousLowest = previousVoicing->front();
                previousHighest = previousVoicing->back();

                for (const auto note : *previousVoicing)
                    previousPitchClasses |= setHolding (Rules::pitchClassOf (note));
            }

            // Going upwards leaves the candidates sorted, which the search relies on for ascending
            // sets and positive gaps.
            for (int note = low; note <= high; ++note)
            {
                const auto pc = Rules::pitchClassOf (note);

                if ((allowed & setHolding (pc)) == 0)
                    continue;

                const auto interval = Rules::intervalAboveRoot (pc, rootPc);
                const auto lowTension = interval == 1 || interval == 2 || interval == 5 || interval == 6 || interval == 8;

                auto& candidate = candidates[(size_t) candidateCount++];
                candidate.note = note;
                candidate.ownPitchClass = setHolding (pc);
                candidate.weakBottom = ! (interval == 3 || interval == 4 || interval == 9 || interval == 10 || interval == 11);
                // The charge covers the five lowest notes of the window, 50 to 54 when low is 50.
                candidate.ownTerms = (lowTension && note < low + 5 ? 34 : 0);

                // Closeness to the previous voicing is charged per note, while a pitch class it
                // already held earns 6 back in whatever octave it returns.
                if (hasPrevious)
                    candidate.ownTerms += 2 * Rules::nearestDistance (note, *previousVoicing)
                                          - ((previousPitchClasses & candidate.ownPitchClass) != 0 ? 6 : 0);
            }
        }

        void run() { search (0, 0, 0, 0, 0); }

        // Empty when no set scored below the starting bestScore, as bestSize is then still 0.
        std::vector<int> bestNotes() const { return { bestSet.begin(), bestSet.begin() + bestSize }; }

    private:
        struct Candidate
        {
            int note = 0;
            PitchClassSet ownPitchClass = 0; // the note's pitch class, as a set of one
            bool weakBottom = false; // as the lowest note of a set without the root
            int ownTerms = 0; // low-tension and voice-leading terms, which depend on this note alone
        };

        // Wraps past the octave: root 9 with interval 4 gives 13, so bit 1.
        PitchClassSet intervalBit (int interval) const { return setHolding ((rootPc + interval) % 12); }

        // Expects a below b. With low at 50, a semitone costs 36 when its lower note is under 58
        // and 12 above that; a whole tone costs 20 under 56, then nothing.
        int pairTerm (int a, int b) const
        {
            const auto gap = b - a;

            if (gap == 1)
                return a < low + 8 ? 36 : 12;

            if (gap == 2)
                return a < low + 6 ? 20 : 0;

            // The cost starts from zero at an octave: a gap of 13 costs 4 and one of 16 costs 16.
            return gap >= 13 ? 4 * gap - 48 : 0;
        }

        // Terms that depend only on which pitch classes the set holds.
        int pitchClassTerms (PitchClassSet set) const
        {
            const auto has = [set] (PitchClassSet bits) { return (set & bits) != 0; };
            const auto hasNinth = has (ninthBits);
            int score = 0;

            // Keeping the root is 56 points worse than dropping it in a qualified chord; in other
            // chords dropping it is 110 points worse.
            if (qualified)
                score += has (rootBit) ? 34 : -22;
            else
                score += has (rootBit) ? -20 : 90;

            if (chordThirdBit != 0)
                score += has (chordThirdBit) ? -34 : 90;

            // The seventh takes precedence, so a chord with both a sixth and a seventh is not
            // charged here for lacking its sixth.
            if (chordHasSeventh)
                score += has (seventhBits) ? -32 : 84;
            else if (chordHasSixth)
                score += has (thirteenthBit) ? -22 : 48;

            if (dominant)
            {
                score += hasNinth ? -18 : 26;
                // An altered fifth waives the charge for a missing thirteenth, matching the
                // constructor, which does not add the thirteenth to such chords.
                score += has (thirteenthBit) ? -22 : (chordHasAlteredFifth ? 0 : 34);
            }
            else
            {
                score += hasNinth ? -16 : (chordHasNinth ? 22 : 8);
            }

            if (chordHasAlteredFifth)
                score += has (alteredFifthBits) ? -24 : 56;

            if (has (perfectFifthBit) && chordHasPerfectFifth && qualified && hasNinth)
                score += 10;

            const auto tensionsHeld = countOf (set & tensionBits);
            // With two tensions, holding both scores -36, one 20 and none 76.
            score += -18 * tensionsHeld + 38 * (tensionCount - tensionsHeld);

            return score;
        }

        // n is never zero here, because minNotes is at least 1 for a chord with notes; the first
        // element and the average depend on that.
        void consider (int n, PitchClassSet set, int noteSum, int accumulatedTerms)
        {
            const auto lowest = current[0];
            const auto highest = current[(size_t) n - 1];
            const auto span = highest - lowest;

            auto score = 18 * std::abs (n - maxNotes) + pitchClassTerms (set) + accumulatedTerms;
            // The ideal span is 14 semitones for sets under four notes and 19, the full unclipped
            // window, for larger ones.
            score += 2 * std::abs (span - (n < 4 ? 14 : 19));

            // Crowding costs 10 for a span of 8 and 30 for a span of 6.
            if (span < 9 && n >= 4)
                score += 90 - 10 * span;

            if ((set & rootBit) == 0 && candidates[(size_t) lowestCandidate].weakBottom)
                score += 8;

            // Twice the distance of the average note from base, cut to a whole number after
            // doubling: 60, 64, 67 average 63.67, so with base 60 this adds 7.
            score += (int) (2.0 * std::abs ((double) noteSum / n - base));

            if (hasPrevious)
                score += 2 * std::abs (lowest - previousLowest) + 3 * std::abs (highest - previousHighest);

            // Strictly less, so the first of equal sets stays. A set is scored before its own
            // extensions.
            if (score < bestScore)
            {
                bestScore = score;
                bestSet = current;
                bestSize = n;
            }
        }

        // accumulatedTerms: the own terms of every note plus the terms of every adjacent pair.
        void search (int start, int n, PitchClassSet set, int noteSum, int accumulatedTerms)
        {
            if (n >= minNotes)
                consider (n, set, noteSum, accumulatedTerms);

            if (n >= maxNotes)
                return;

            // Starting after the last chosen candidate builds each set once, in ascending order.
            for (int j = start; j < candidateCount; ++j)
            {
                const auto& candidate = candidates[(size_t) j];

                if ((set & candidate.ownPitchClass) != 0)
                    continue;

                // Nothing is undone on return, since a slot is rewritten before a longer set reads
                // it.
                current[(size_t) n] = candidate.note;

                // Changes only at the top level, so it keeps pointing at the bottom note for every
                // set grown from it.
                if (n == 0)
                    lowestCandidate = j;

                // The new note is the highest so far, so it forms just one new adjacent pair.
                const auto pair = n > 0 ? pairTerm (current[(size_t) n - 1], candidate.note) : 0;
                search (j + 1, n + 1, set | candidate.ownPitchClass, noteSum + candidate.note, accumulatedTerms + candidate.ownTerms + pair);
            }
        }

        const int rootPc;
        bool chordHasSixth = false, chordHasSeventh = false, chordHasPerfectFifth = false, chordHasAlteredFifth = false;
        bool chordHasNinth = false, dominant = false, qualified = false;

        PitchClassSet rootBit = 0, chordThirdBit = 0, seventhBits = 0, thirteenthBit = 0, ninthBits = 0;
        PitchClassSet alteredFifthBits = 0, perfectFifthBit = 0, tensionBits = 0;

        int tensionCount = 0, minNotes = 0, maxNotes = 0, base = 0, low = 0;

        std::array<Candidate, windowNoteCount> candidates {};
        int candidateCount = 0;

        bool hasPrevious = false;
        int previousLowest = 0, previousHighest = 0;

        std::array<int, largestSet> current {};
        int lowestCandidate = 0;

        std::array<int, largestSet> bestSet {};
        int bestSize = 0;
        int bestScore = Rules::rejectedScore;
    };
}

std::vector<int> Voicings::chooseRootlessJazzVoicing (const std::vector<int>& chordNotes, int rootNote, const std::vector<int>* previousVoicing)
{
    // Must come before the search object is built, whose constructor reads the lowest note.
    if (chordNotes.empty())
        return {};

    RootlessSetSearch search (chordNotes, Rules::pitchClassOf (rootNote), previousVoicing);
    search.run();
    return search.bestNotes();
}
