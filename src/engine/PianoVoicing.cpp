#include "PlayerVoicings.h"
#include "VoicingModelRules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

std::vector<int> Voicings::uniquePitchClassesForNotes (const std::vector<int>& notes)
{
    std::vector<int> pitchClasses;

    for (const auto note : notes)
    {
        const auto pitchClass = Rules::pitchClassOf (note);

        if (std::find (pitchClasses.begin(), pitchClasses.end(), pitchClass) == pitchClasses.end())
            pitchClasses.push_back (pitchClass);
    }

    return pitchClasses;
}

namespace
{
    namespace Rules = Voicings::Rules;

    // Two hands: at most five notes, never more than 32 semitones from lowest to highest.
    constexpr int maxSetSize = 5;
    constexpr int maxSpan = 32;

    // The register window spans at most 36 semitones.
    constexpr int maxCandidates = 37;
    constexpr int maxChordTones = 12;

    // Larger than any score a set can reach, small enough to add to without overflow.
    constexpr int unreachableScore = 1 << 20;

    constexpr int absolute (int x) { return x < 0 ? -x : x; }

    constexpr int spanTerms (int size, int span)
    {
        const auto target = size < 3 ? 10 : (size == 3 ? 16 : 21);
        auto score = 2 * absolute (span - target);

        if (span >= 27)
            score += 8 * span - 208;

        if (span < 13 && size >= 4)
            score += 130 - 10 * span;

        return score;
    }

    /** [size][span]: the lowest span terms of a set of that size whose span is wider than span. */
    constexpr auto spanFloors = []
    {
        std::array<std::array<int, maxSpan + 1>, maxSetSize + 1> floors {};

        for (int size = 1; size <= maxSetSize; ++size)
        {
            for (int span = 0; span <= maxSpan; ++span)
            {
                auto floor = unreachableScore;

                for (int widerSpan = span + 1; widerSpan <= maxSpan; ++widerSpan)
                    floor = std::min (floor, spanTerms (size, widerSpan));

                floors[(size_t) size][(size_t) span] = floor;
            }
        }

        return floors;
    }();

    int missingToneCost (int interval, bool chordHasThirdAndSeventh)
    {
        switch (interval)
        {
            case 0:
                return 34;
            case 3:
            case 4:
                return 70;
            case 10:
            case 11:
                return 56;
            case 6:
            case 8:
                return 42;
            case 7:
                return chordHasThirdAndSeventh ? 4 : 16;
            default:
                return 20;
        }
    }

    int adjacentPairTerm (int lower, int upper, int windowLow)
    {
        const auto gap = upper - lower;

        if (gap == 1)
            return lower < windowLow + 17 ? 48 : 22;

        if (gap == 2 && lower < windowLow + 12)
            return 24;

        if (gap >= 17)
            return 5 * gap - 80;

        return 0;
    }

    int bottomIntervalTerm (int size, int lowest, int secondLowest, int windowLow)
    {
        const auto gap = secondLowest - lowest;

        if (size >= 4 && gap >= 7 && gap <= 14)
            return -12;

        if (gap <= 4)
            return (5 - gap) * (lowest < windowLow + 12 ? 18 : 8);

        return 0;
    }

    /** Terms that each note earns on its own for sitting low in the window. */
    int lowNoteTerms (int note, int interval, int windowLow)
    {
        auto score = 0;
        const auto isChordFrame = Rules::isRoot (interval) || Rules::isThird (interval)
                                  || Rules::isPerfectFifth (interval) || Rules::isSeventh (interval);

        if (! isChordFrame && note < windowLow + 5)
            score += 42;

        if (! Rules::isRoot (interval) && ! Rules::isPerfectFifth (interval) && note < windowLow + 4)
            score += 24;

        return score;
    }

    int distanceToRange (int x, int rangeLow, int rangeHigh)
    {
        return x < rangeLow ? rangeLow - x : (x > rangeHigh ? x - rangeHigh : 0);
    }

    /** Exhaustive branch-and-bound search over the piano's admissible note sets.

        Scores are built incrementally: every term that a note or an adjacent pair earns on its own
        is added when the note is appended, the rest is settled when a set is scored. A branch is
        cut only when a lower bound on every set that extends it cannot beat the best score so far;
        such sets could never be kept, so the result equals the plain enumeration's: the first set,
        in that enumeration's order, with the lowest score.
    */
    class PianoVoicingSearch
    {
    public:
        PianoVoicingSearch (const std::vector<int>& chordNotes, int rootNote, const std::vector<int>* previousVoicing)
        {
            const auto rootPitchClass = Rules::pitchClassOf (rootNote);
            const auto chordPitchClasses = Voicings::uniquePitchClassesForNotes (chordNotes);

            toneCount = (int) chordPitchClasses.size();
            minNotes = std::min (toneCount, 3);
            targetNotes = std::min (toneCount, 5);

            toneOfPitchClass.fill (-1);

            for (int tone = 0; tone < toneCount; ++tone)
            {
                const auto pitchClass = chordPitchClasses[(size_t) tone];
                toneOfPitchClass[(size_t) pitchClass] = tone;
                toneIntervals[(size_t) tone] = Rules::intervalAboveRoot (pitchClass, rootPitchClass);

                if (pitchClass == rootPitchClass)
                    rootTone = tone;
            }

            const auto octaveC = 12 * (*std::min_element (chordNotes.begin(), chordNotes.end()) / 12);
            windowLow = std::clamp (octaveC - 12, 0, 127);
            const auto windowHigh = std::clamp (octaveC + 24, 0, 127);

            followsPrevious = previousVoicing != nullptr && ! previousVoicing->empty();

            if (followsPrevious)
            {
                const auto& previous = *previousVoicing;
                double sum = 0.0;

                for (const auto note : previous)
                    sum += note;

                meanCentre = sum / (double) previous.size();
                previousHighest = previous.back();
            }
            else
            {
                meanCentre = windowLow + 15;
            }

            for (int note = windowLow; note <= windowHigh; ++note)
            {
                const auto tone = toneOfPitchClass[(size_t) Rules::pitchClassOf (note)];

                if (tone < 0)
                    continue;

                const auto index = (size_t) candidateCount++;
                const auto interval = toneIntervals[(size_t) tone];
                candidateNotes[index] = note;
                candidateTones[index] = tone;
                noteTerms[index] = lowNoteTerms (note, interval, windowLow);
                asLowestTerms[index] = Rules::isRoot (interval) ? -8 : 0;
                asHighestTerms[index] = 0;

                if (followsPrevious)
                {
                    noteTerms[index] += 2 * Rules::nearestDistance (note, *previousVoicing);
                    asLowestTerms[index] += 2 * std::abs (note - previousVoicing->front());
                    asHighestTerms[index] = 3 * std::abs (note - previousHighest);
                }
            }

            auto floor = unreachableScore;

            for (auto index = candidateCount; --index >= 0;)
            {
                floor = std::min (floor, noteTerms[(size_t) index]);
                noteTermsFloorFrom[(size_t) index] = floor;
            }

            fillToneSetTerms();
        }

        std::vector<int> bestVoicing()
        {
            searchByLowestNote();

            if (bestScore == Rules::rejectedScore)
                return {};

            return { bestNotes.begin(), bestNotes.begin() + bestSize };
        }

    private:
        int toneCount = 0, minNotes = 0, targetNotes = 0, rootTone = -1;
        std::array<int, 12> toneOfPitchClass {};
        std::array<int, maxChordTones> toneIntervals {};

        int windowLow = 0;
        bool followsPrevious = false;
        double meanCentre = 0.0;
        int previousHighest = 0;

        int candidateCount = 0;
        std::array<int, maxCandidates> candidateNotes {}, candidateTones {};
        std::array<int, maxCandidates> noteTerms {}, asLowestTerms {}, asHighestTerms {}, noteTermsFloorFrom {};

        // Indexed by the set of chord tones present, one bit per tone: [toneSet][0] holds the
        // set's role and missing-tone terms, [toneSet][extra] the lowest of those terms over the
        // set grown by at most `extra` more tones.
        std::vector<std::array<int, maxSetSize>> toneSetTerms;

        std::array<int, maxSetSize> current {};
        std::array<int, maxChordTones> toneUses {};

        int bestScore = Rules::rejectedScore;
        std::array<int, maxSetSize> bestNotes {};
        int bestSize = 0, bestLowestIndex = maxCandidates;

        // A set is kept when its score is below this: the best score, or one more while searching
        // sets that the plain enumeration would meet before the best one, so that they win ties.
        int keepBelow = Rules::rejectedScore;

        /** Every set begins with its lowest note, and all sets with a lower lowest note come first
            in the plain enumeration. Searching the most promising lowest notes first finds a low
            score early, which lets the bound cut far more; the tie rule in keepBelow keeps the
            result identical to the plain order's.
        */
        void searchByLowestNote()
        {
            std::array<int, maxCandidates> order {}, floors {};

            for (int index = 0; index < candidateCount; ++index)
            {
                order[(size_t) index] = index;
                current[0] = index;
                floors[(size_t) index] = extensionFloor (1, 1u << candidateTones[(size_t) index], noteTerms[(size_t) index], candidateNotes[(size_t) index]);
            }

            // Any order gives the same result; ties by index keep it deterministic.
            const auto morePromising = [&floors] (int a, int b)
            { return floors[(size_t) a] != floors[(size_t) b] ? floors[(size_t) a] < floors[(size_t) b] : a < b; };
            std::sort (order.begin(), order.begin() + candidateCount, morePromising);

            for (int position = 0; position < candidateCount; ++position)
            {
                const auto index = order[(size_t) position];
                const auto tone = candidateTones[(size_t) index];

                keepBelow = (bestScore != Rules::rejectedScore && index < bestLowestIndex) ? bestScore + 1 : bestScore;
                current[0] = index;
                ++toneUses[(size_t) tone];
                search (index + 1, 1, 1u << tone, noteTerms[(size_t) index], candidateNotes[(size_t) index]);
                --toneUses[(size_t) tone];
            }
        }

        void fillToneSetTerms()
        {
            auto chordHas = [this] (bool (*test) (int))
            {
                return std::any_of (toneIntervals.begin(), toneIntervals.begin() + toneCount, test);
            };

            const auto chordHasThird = chordHas (Rules::isThird);
            const auto chordHasSeventh = chordHas (Rules::isSeventh);
            const auto chordHasAlteredFifth = chordHas (Rules::isAlteredFifth);
            const auto chordHasPerfectFifth = chordHas (Rules::isPerfectFifth);
            const auto thirdAndSeventh = chordHasThird && chordHasSeventh;
            const auto setCount = 1u << toneCount;
            toneSetTerms.resize (setCount);

            for (auto toneSet = 0u; toneSet < setCount; ++toneSet)
            {
                bool hasRoot = false, hasThird = false, hasSeventh = false, hasAlteredFifth = false, hasPerfectFifth = false;
                auto score = 0;

                for (int tone = 0; tone < toneCount; ++tone)
                {
                    const auto interval = toneIntervals[(size_t) tone];

                    if ((toneSet >> tone) & 1u)
                    {
                        hasRoot |= Rules::isRoot (interval);
                        hasThird |= Rules::isThird (interval);
                        hasSeventh |= Rules::isSeventh (interval);
                        hasAlteredFifth |= Rules::isAlteredFifth (interval);
                        hasPerfectFifth |= Rules::isPerfectFifth (interval);
                    }
                    else
                    {
                        score += missingToneCost (interval, thirdAndSeventh);
                    }
                }

                if (! hasRoot)
                    score += 34;

                if (chordHasThird)
                    score += hasThird ? -22 : 70;

                if (chordHasSeventh)
                    score += hasSeventh ? -18 : 56;

                if (chordHasAlteredFifth)
                    score += hasAlteredFifth ? -14 : 42;

                if (chordHasPerfectFifth)
                    score += hasPerfectFifth ? -4 : (thirdAndSeventh ? 4 : 18);

                toneSetTerms[toneSet][0] = score;
            }

            // Supersets have higher indices, so each is complete before its subsets read it.
            for (auto toneSet = setCount; toneSet-- > 0u;)
            {
                auto& terms = toneSetTerms[toneSet];

                for (size_t extra = 1; extra < maxSetSize; ++extra)
                {
                    terms[extra] = terms[0];

                    for (int tone = 0; tone < toneCount; ++tone)
                        if (((toneSet >> tone) & 1u) == 0u)
                            terms[extra] = std::min (terms[extra], toneSetTerms[toneSet | (1u << tone)][extra - 1]);
                }
            }
        }

        int meanTerm (double mean) const
        {
            const auto distance = std::abs (mean - meanCentre);
            return followsPrevious ? (int) distance : (int) (2.0 * distance);
        }

        int lowestNote() const { return candidateNotes[(size_t) current[0]]; }
        int noteAt (int position) const { return candidateNotes[(size_t) current[(size_t) position]]; }

        /** pairAndNoteTerms: everything the notes and adjacent pairs of the current set earned. */
        int scoreOfCurrent (int size, unsigned toneSet, int pairAndNoteTerms, int noteSum) const
        {
            const auto highest = current[(size_t) size - 1];
            auto score = pairAndNoteTerms
                         + toneSetTerms[toneSet][0]
                         + 24 * std::abs (size - targetNotes)
                         + spanTerms (size, candidateNotes[(size_t) highest] - lowestNote())
                         + asLowestTerms[(size_t) current[0]]
                         + asHighestTerms[(size_t) highest]
                         + meanTerm ((double) noteSum / size);

            if (rootTone >= 0 && toneUses[(size_t) rootTone] == 2)
                score += 8;

            if (size >= 2)
                score += bottomIntervalTerm (size, lowestNote(), noteAt (1), windowLow);

            return score;
        }

        /** A lower bound on the score of every set that extends the current one. */
        int extensionFloor (int size, unsigned toneSet, int pairAndNoteTerms, int noteSum) const
        {
            const auto next = current[(size_t) size - 1] + 1;

            if (next >= candidateCount)
                return unreachableScore;

            const auto lowest = lowestNote();
            const auto highest = noteAt (size - 1);
            const auto& grownTerms = toneSetTerms[toneSet];

            // Growing by k notes adds at most k tones and widens the span.
            auto growthFloor = unreachableScore;

            for (auto grownSize = size + 1; grownSize <= maxSetSize; ++grownSize)
            {
                const auto sizeTerm = 24 * std::abs (grownSize - targetNotes);
                const auto toneTerms = grownTerms[(size_t) (grownSize - size)];
                growthFloor = std::min (growthFloor, sizeTerm + toneTerms + spanFloors[(size_t) grownSize][(size_t) (highest - lowest)]);
            }

            // Appended notes sit above every current note, so the mean can only rise.
            const auto mean = (double) noteSum / size;

            return pairAndNoteTerms
                   + noteTermsFloorFrom[(size_t) next]
                   + growthFloor
                   + asLowestTerms[(size_t) current[0]]
                   + (size == 1 ? -12 : bottomIntervalTerm (maxSetSize, lowest, noteAt (1), windowLow))
                   + (followsPrevious ? 3 * distanceToRange (previousHighest, highest + 1, lowest + maxSpan) : 0)
                   + (mean >= meanCentre ? meanTerm (mean) : 0);
        }

        void search (int start, int size, unsigned toneSet, int pairAndNoteTerms, int noteSum)
        {
            if (size >= minNotes)
            {
                const auto score = scoreOfCurrent (size, toneSet, pairAndNoteTerms, noteSum);

                if (score < keepBelow)
                {
                    bestScore = score;
                    keepBelow = score;
                    bestSize = size;
                    bestLowestIndex = current[0];

                    for (int position = 0; position < size; ++position)
                        bestNotes[(size_t) position] = noteAt (position);
                }
            }

            if (size == maxSetSize)
                return;

            if (extensionFloor (size, toneSet, pairAndNoteTerms, noteSum) >= keepBelow)
                return;

            for (auto index = start; index < candidateCount; ++index)
            {
                const auto note = candidateNotes[(size_t) index];

                if (note - lowestNote() > maxSpan)
                    break;

                const auto tone = candidateTones[(size_t) index];

                if (toneUses[(size_t) tone] >= (tone == rootTone ? 2 : 1))
                    continue;

                const auto pairTerm = adjacentPairTerm (noteAt (size - 1), note, windowLow);

                current[(size_t) size] = index;
                ++toneUses[(size_t) tone];
                search (index + 1, size + 1, toneSet | (1u << tone), pairAndNoteTerms + noteTerms[(size_t) index] + pairTerm, noteSum + note);
                --toneUses[(size_t) tone];
            }
        }
    };
}

std::vector<int> Voicings::choosePlayablePianoVoicing (const std::vector<int>& chordNotes, int rootNote, const std::vector<int>* previousVoicing)
{
    if (chordNotes.empty())
        return {};

    return PianoVoicingSearch (chordNotes, rootNote, previousVoicing).bestVoicing();
}
