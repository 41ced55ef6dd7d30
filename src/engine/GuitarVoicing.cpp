/*
 * Picks notes that a guitar can sound for a chord, by a depth-first search over six strings, each
 * muted or held at a fret that gives a chord tone. ShapeSearch first gathers the chord's costs in
 * ChordProfile and each string's options with their reach, then extends a PartialShape from the
 * lowest string upward. Complete shapes are scored, and a branch is dropped once leastFinalScore
 * shows that it cannot beat the best score so far. Any change to score therefore has to be matched
 * in leastFinalScore, which must never exceed the real result. If no shape is found, the chord's
 * own notes are folded into the guitar's range.
 */
#include "PlayerVoicings.h"
#include "VoicingModelRules.h"

#include <array>
#include <bit>
#include <cstdint>

namespace
{
    namespace Rules = Voicings::Rules;

    constexpr int stringCount = 6;
    // Index 0 is the lowest string, where the search begins; the tests on firstString rely on this
    // order.
    constexpr std::array<int, stringCount> openStringNotes { 40, 45, 50, 55, 59, 64 };
    constexpr int topFret = 12;
    // Limits the distance between the lowest and highest fretted fret: 3 to 8 is allowed, 3 to 9
    // is not. Open strings do not count.
    constexpr int maxFretSpan = 5;
    // Also the note of slot 0, so it must not lie above the lowest open string, or the slot shifts
    // would go negative.
    constexpr int lowestGuitarNote = 40;
    constexpr int fallbackCeiling = 77; // folded notes end in 40..76, the guitar's range
    constexpr size_t maxFallbackNotes = stringCount;
    constexpr int registerCentre = 55;
    constexpr int noteSlotCount = 64; // notes 40..103 as bits of one word; fretted notes reach 76

    struct StringChoice
    {
        int fret = -1; // -1: muted
        int note = -1;
    };

    // The muted option comes first, then the chord tones by ascending fret; search depends on that
    // order for its early exit and for which of two equal scores wins.
    struct StringChoices
    {
        // Room for the muted option and frets 0 to 12, 14 in all, which a chord of all twelve
        // pitch classes would fill.
        std::array<StringChoice, topFret + 2> items {};
        int count = 0;
    };

    int bitOf (int pitchClass) { return 1 << pitchClass; }

    /** What the score needs to know about the chord, gathered once per call. */
    struct ChordProfile
    {
        int rootPitchClass = 0;
        int pitchClassCount = 0;
        // At least 1 for a chord that is not empty, which the division by noteCount in score
        // depends on.
        int minNotes = 0;
        bool hasRoot = false;
        int thirdBits = 0, fifthBits = 0, seventhBits = 0, colourBits = 0; // chord pitch classes by role
        int missingFifthCost = 0;
        std::array<int, 12> doublingCost {}; // per extra sounding of a pitch class

        // Borrowed from the caller, whose vector has to outlive the search.
        const std::vector<int>* previous = nullptr; // non-empty, or null
        std::array<int, noteSlotCount> previousDistanceCost {}; // 2 x nearest distance, by note slot

        // Expects each pitch class once, since the size of the list sets minNotes.
        ChordProfile (const std::vector<int>& chordPitchClasses, int rootNote, const std::vector<int>* previousVoicing)
            : rootPitchClass (Rules::pitchClassOf (rootNote))
            , pitchClassCount ((int) chordPitchClasses.size())
            , minNotes (std::min (pitchClassCount, 3))
        {
            for (const auto pitchClass : chordPitchClasses)
            {
                const auto interval = Rules::intervalAboveRoot (pitchClass, rootPitchClass);

                // The first matching role wins, so a pitch class lands in one group only;
                // leastMissingTonesCost needs this to treat each added note as filling one role.
                if (Rules::isRoot (interval))
                    hasRoot = true;
                else if (Rules::isThird (interval))
                    thirdBits |= bitOf (pitchClass);
                else if (Rules::isPerfectFifth (interval) || Rules::isAlteredFifth (interval))
                    fifthBits |= bitOf (pitchClass);
                else if (Rules::isSeventh (interval))
                    seventhBits |= bitOf (pitchClass);
                else
                    colourBits |= bitOf (pitchClass);
            }

            missingFifthCost = thirdBits != 0 ? 8 : 18;

            for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
            {
                const auto interval = Rules::intervalAboveRoot (pitchClass, rootPitchClass);
                const auto isFifth = Rules::isPerfectFifth (interval) || Rules::isAlteredFifth (interval);
                // The charge applies from the second sounding on, so three roots cost 2 + 2 = 4,
                // while a doubled third costs 14.
                doublingCost[(size_t) pitchClass] = Rules::isRoot (interval) ? 2 : (isFifth ? 5 : 14);
            }

            if (previousVoicing != nullptr && ! previousVoicing->empty())
            {
                previous = previousVoicing;

                // Filled for every slot in advance, so add and RemainingReach look a note up
                // instead of scanning the previous voicing at each step of the search.
                for (int slot = 0; slot < noteSlotCount; ++slot)
                    previousDistanceCost[(size_t) slot] = 2 * Rules::nearestDistance (lowestGuitarNote + slot, *previous);
            }
        }

        // Zero when the chord does not contain its root note, so a mask test against it then fails
        // without a separate check.
        int rootBit() const { return hasRoot ? bitOf (rootPitchClass) : 0; }

        /** Missing root, third, seventh, fifth and colour tones of a shape sounding these pitch classes. */
        int missingTonesCost (int present) const
        {
            // A role is filled as soon as one of its pitch classes sounds, but each colour tone is
            // charged separately. A chord of root, third, fifth and seventh that sounds only root
            // and third costs 28 + 8 = 36.
            int cost = 0;

            if (hasRoot && (present & rootBit()) == 0)
                cost += 45;

            if (thirdBits != 0 && (present & thirdBits) == 0)
                cost += 55;

            if (seventhBits != 0 && (present & seventhBits) == 0)
                cost += 28;

            if (fifthBits != 0 && (present & fifthBits) == 0)
                cost += missingFifthCost;

            return cost + 10 * std::popcount ((unsigned) (colourBits & ~present));
        }

        /** The least missingTonesCost left after adding at most `addable` notes: each note fills at
            most one role, so the best case fills the dearest missing roles first.
        */
        int leastMissingTonesCost (int present, int addable) const
        {
            const auto cost = missingTonesCost (present);

            if (addable <= 0 || cost == 0)
                return cost;

            // Role costs in descending order: third 55, root 45, seventh 28, fifth 18 or 8, colour 10 each.
            std::array<int, 16> savings {};
            int count = 0;

            if (thirdBits != 0 && (present & thirdBits) == 0)
                savings[(size_t) count++] = 55;

            if (hasRoot && (present & rootBit()) == 0)
                savings[(size_t) count++] = 45;

            if (seventhBits != 0 && (present & seventhBits) == 0)
                savings[(size_t) count++] = 28;

            const bool fifthMissing = fifthBits != 0 && (present & fifthBits) == 0;

            // A fifth worth 18 goes before the colours and one worth 8 after them; the list has to
            // stay in descending order for the loop below to take the largest savings first.
            if (fifthMissing && missingFifthCost > 10)
                savings[(size_t) count++] = missingFifthCost;

            for (auto colours = std::popcount ((unsigned) (colourBits & ~present)); colours > 0; --colours)
                savings[(size_t) count++] = 10;

            if (fifthMissing && missingFifthCost <= 10)
                savings[(size_t) count++] = missingFifthCost;

            auto least = cost;

            // With the seventh and a fifth worth 8 missing and one note to add, 36 - 28 leaves 8.
            for (int i = 0; i < std::min (addable, count); ++i)
                least -= savings[(size_t) i];

            return least;
        }
    };

    /** A shape built string by string, with every quantity the score needs kept up to date. */
    struct PartialShape
    {
        std::uint64_t noteBits = 0; // sounding notes by slot; ascending order for free
        // Six strings give at most six soundings of one pitch class, so a count never carries into
        // its neighbour's four bits.
        std::uint64_t pitchClassCounts = 0; // four bits per pitch class
        int presentPitchClasses = 0;
        int noteCount = 0;
        int noteSum = 0;
        // 1000 lies above every possible note, so the first std::min replaces it; lowestFret
        // starts the same way.
        int lowestNote = 1000;
        int firstString = -1, firstNote = -1, lastString = -1;
        // Counts muted strings between two sounding ones; those outside the first and last
        // sounding string cost nothing.
        int innerMutedStrings = 0;
        int lowestFret = 1000, highestFret = -1; // fretted frets only (1 or more)
        bool anyOpenString = false;
        int doublingCost = 0;
        int previousDistanceCost = 0;

        bool anyFretted() const { return highestFret >= 1; }
        int fretSpan() const { return anyFretted() ? highestFret - lowestFret : 0; }
        int positionFret() const { return anyFretted() ? lowestFret : 0; }

        bool sounds (int note) const { return ((noteBits >> (note - lowestGuitarNote)) & 1u) != 0; }

        /** Fretted frets that keep the fret span within the hand's reach. */
        int reachableFretFloor() const { return anyFretted() ? highestFret - maxFretSpan : 1; }
        // A shape holding frets 5 and 7 can still take frets 2 to 10; one with no fretted string
        // can take any from 1 to 12.
        int reachableFretCeiling() const { return anyFretted() ? lowestFret + maxFretSpan : topFret; }

        // Strings have to be added in ascending order, and the caller must already have ruled out
        // a note that sounds: a repeated note would raise noteCount and noteSum but leave noteBits
        // unchanged.
        void add (int string, const StringChoice& choice, const ChordProfile& chord)
        {
            if (choice.fret < 0)
                return;

            const auto slotBit = std::uint64_t { 1 } << (choice.note - lowestGuitarNote);

            const auto pitchClass = Rules::pitchClassOf (choice.note);
            const auto shift = 4 * pitchClass;

            // Tested before the count goes up, so the first sounding of a pitch class is free.
            if (((pitchClassCounts >> shift) & 15u) != 0)
                doublingCost += chord.doublingCost[(size_t) pitchClass];

            pitchClassCounts += std::uint64_t { 1 } << shift;
            presentPitchClasses |= bitOf (pitchClass);
            noteBits |= slotBit;
            ++noteCount;
            noteSum += choice.note;
            lowestNote = std::min (lowestNote, choice.note);

            if (chord.previous != nullptr)
                previousDistanceCost += chord.previousDistanceCost[(size_t) (choice.note - lowestGuitarNote)];

            if (firstString < 0)
            {
                firstString = string;
                firstNote = choice.note;
            }
            else
            {
                // Muted strings are charged only once a higher string sounds: after string 1, a
                // note on string 4 adds 4 - 1 - 1 = 2.
                innerMutedStrings += string - lastString - 1;
            }

            lastString = string;

            // An open string leaves the fret limits alone, so it neither widens the span nor moves
            // the hand's position.
            if (choice.fret == 0)
            {
                anyOpenString = true;
            }
            else
            {
                lowestFret = std::min (lowestFret, choice.fret);
                highestFret = std::max (highestFret, choice.fret);
            }
        }

        /** Span, position and high-position terms. Adding fretted strings never lowers their sum:
            each fret the lowest fret drops adds 12 of span and saves at most 8 of position.
        */
        int fretCost() const
        {
            const auto span = fretSpan();
            const auto position = positionFret();
            auto cost = 12 * span + 2 * position;

            // A span of 4 costs 48, while a span of 5 costs 60 + 24 = 84.
            if (span > 4)
                cost += 24 * (span - 4);

            // Begins at 6 for fret 8 and grows by 6 per fret, so position 10 costs 20 + 18 = 38 in
            // all.
            if (position >= 8)
                cost += 6 * position - 42;

            return cost;
        }

        bool hasRootPitchClass (const ChordProfile& chord) const { return (presentPitchClasses & chord.rootBit()) != 0; }

        // Lower is better, and the result may be negative. At least one note must sound, because
        // the last line divides by noteCount; search ensures it through minNotes.
        int score (const ChordProfile& chord) const
        {
            auto score = 14 * innerMutedStrings + fretCost() + doublingCost
                         + chord.missingTonesCost (presentPitchClasses);

            if (noteCount >= 6)
                score += 22 * noteCount - 110;

            if (noteCount <= 2 && chord.pitchClassCount >= 3)
                score += 30;

            // This goes by pitch, whereas the firstString test below goes by string. The two can
            // differ: fret 12 on the lowest string sounds 52, above the next string's open 45.
            if (Rules::pitchClassOf (lowestNote) == chord.rootPitchClass)
                score -= 14;
            else if (hasRootPitchClass (chord))
                score += 8;

            if (firstString <= 2 && Rules::pitchClassOf (firstNote) == chord.rootPitchClass)
                score -= 8;

            if (anyOpenString && positionFret() < 4)
                score -= 4;

            if (chord.previous != nullptr)
                return score + previousDistanceCost + std::abs (lowestNote - chord.previous->front());

            // Integer form of the truncated |mean - centre|: exact, since a mean is never an
            // integer by a rounding error.
            return score + std::abs (noteSum - registerCentre * noteCount) / noteCount;
        }
    };

    /** What the strings from a given one upward can still add: their lowest and highest notes and
        the smallest distance cost to the previous voicing of any of their notes.
    */
    struct RemainingReach
    {
        std::array<int, stringCount + 1> lowest {}, highest {}, leastPreviousDistanceCost {};

        // Works down from the top string, so entry s covers string s and all above it. Hand reach
        // and notes already sounding are ignored, which can only make the figures more favourable
        // and so keeps the bounds valid.
        RemainingReach (const std::array<StringChoices, stringCount>& choices, const ChordProfile& chord)
        {
            // Neutral starting values for the entry past the last string, which any real note
            // replaces.
            lowest[stringCount] = 1000;
            highest[stringCount] = -1000;
            leastPreviousDistanceCost[stringCount] = 1000;

            for (size_t s = stringCount; s-- > 0;)
            {
                lowest[s] = lowest[s + 1];
                highest[s] = highest[s + 1];
                leastPreviousDistanceCost[s] = leastPreviousDistanceCost[s + 1];

                for (int i = 0; i < choices[s].count; ++i)
                {
                    const auto& choice = choices[s].items[(size_t) i];

                    if (choice.fret >= 0)
                    {
                        lowest[s] = std::min (lowest[s], choice.note);
                        highest[s] = std::max (highest[s], choice.note);
                        leastPreviousDistanceCost[s] = std::min (leastPreviousDistanceCost[s],
                                                                 chord.previousDistanceCost[(size_t) (choice.note - lowestGuitarNote)]);
                    }
                }
            }
        }
    };

    class ShapeSearch
    {
    public:
        ShapeSearch (const std::vector<int>& chordPitchClasses, int rootNote, const std::vector<int>* previousVoicing)
            : chord (chordPitchClasses, rootNote, previousVoicing)
            , choices (buildChoices (chordPitchClasses))
            , reach (choices, chord)
        {
        }

        /** Sounding notes of the first shape with the strictly lowest score; empty if none qualifies. */
        std::vector<int> run()
        {
            search (0, PartialShape {});

            std::vector<int> notes;

            for (int slot = 0; slot < noteSlotCount; ++slot)
                if ((bestNoteBits >> slot) & 1u)
                    notes.push_back (lowestGuitarNote + slot);

            return notes;
        }

    private:
        // Members are initialised in declaration order: reach reads both chord and choices, so it
        // has to stay after them.
        const ChordProfile chord;
        const std::array<StringChoices, stringCount> choices;
        const RemainingReach reach;
        // Doubles as the entry limit, since a shape is kept only if it scores below this starting
        // value.
        int bestScore = Rules::rejectedScore;
        std::uint64_t bestNoteBits = 0;

        static std::array<StringChoices, stringCount> buildChoices (const std::vector<int>& chordPitchClasses)
        {
            int chordBits = 0;

            for (const auto pitchClass : chordPitchClasses)
                chordBits |= bitOf (pitchClass);

            std::array<StringChoices, stringCount> result {};

            for (size_t s = 0; s < (size_t) stringCount; ++s)
            {
                auto& string = result[s];
                string.items[(size_t) string.count++] = StringChoice {};

                for (int fret = 0; fret <= topFret; ++fret)
                    if ((chordBits & bitOf (Rules::pitchClassOf (openStringNotes[s] + fret))) != 0)
                        string.items[(size_t) string.count++] = { fret, openStringNotes[s] + fret };
            }

            return result;
        }

        // Tries each option of one string and recurses to the next. Every option extends its own
        // copy of the shape, so nothing has to be undone on the way back.
        void search (int string, const PartialShape& shape)
        {
            const auto& stringChoices = choices[(size_t) string];
            const auto stringsAbove = stringCount - 1 - string;

            for (int i = 0; i < stringChoices.count; ++i)
            {
                const auto& choice = stringChoices.items[(size_t) i];

                // Muted and open strings need no finger, so they skip the reach test.
                if (choice.fret >= 1)
                {
                    // Frets ascend, so once past the hand's reach no later choice fits either.
                    if (choice.fret > shape.reachableFretCeiling())
                        break;

                    if (choice.fret < shape.reachableFretFloor())
                        continue;
                }

                // Two strings may not sound the same note: fret 5 on the lowest string and the
                // next string open both give 45.
                if (choice.fret >= 0 && shape.sounds (choice.note))
                    continue;

                auto next = shape;
                next.add (string, choice, chord);

                // With three notes required and two strings left, a shape without any note is
                // dropped here.
                if (next.noteCount + stringsAbove < chord.minNotes)
                    continue;

                if (string == stringCount - 1)
                {
                    const auto score = next.score (chord);

                    // Strictly lower, so the earliest of equal shapes stays. That is also why a
                    // branch whose bound merely equals bestScore can be skipped below.
                    if (score < bestScore)
                    {
                        bestScore = score;
                        bestNoteBits = next.noteBits;
                    }
                }
                else if (leastFinalScore (next, string) < bestScore)
                {
                    search (string + 1, next);
                }
            }
        }

        /** A score no completion of the shape can go below, the strings above `string` being still
            to choose. Terms that only grow as strings are added count as they stand; terms that
            may still fall count at their best case.
        */
        int leastFinalScore (const PartialShape& shape, int string) const
        {
            const auto stringsToChoose = stringCount - 1 - string;
            const auto mustSoundAgain = shape.noteCount < chord.minNotes;
            const auto lowestReachable = reach.lowest[(size_t) string + 1];
            const auto highestReachable = reach.highest[(size_t) string + 1];

            auto mutedInner = shape.innerMutedStrings;

            // A further note has to come, so the muted strings since the last sounding one are
            // sure to end up inside the shape: last note on string 1, now at string 3, gives 3 - 1
            // = 2.
            if (mustSoundAgain && shape.lastString >= 0)
                mutedInner += string - shape.lastString;

            auto bound = 14 * mutedInner + shape.fretCost() + shape.doublingCost
                         + chord.leastMissingTonesCost (shape.presentPitchClasses, stringsToChoose);

            // Once no string still to choose can sound below the current lowest note, the bass note is settled.
            if (shape.noteCount > 0 && shape.lowestNote < lowestReachable)
            {
                if (Rules::pitchClassOf (shape.lowestNote) == chord.rootPitchClass)
                    bound -= 14;
                else if (shape.hasRootPitchClass (chord))
                    bound += 8;
            }
            else if (chord.hasRoot)
            {
                // The bass may still change, so the root bonus is assumed; without a root in the
                // chord it can never be earned.
                bound -= 14;
            }

            if (shape.firstString >= 0)
            {
                if (shape.firstString <= 2 && Rules::pitchClassOf (shape.firstNote) == chord.rootPitchClass)
                    bound -= 8;
            }
            else if (string + 1 <= 2)
            {
                bound -= 8;
            }

            // Granted without checking whether it can still be earned. A bound that is too low
            // only costs time, while one that is too high could discard the best shape.
            bound -= 4;

            if (chord.previous != nullptr)
            {
                // The final lowest note lies between the lowest reachable note and the current lowest.
                const auto previousLowest = chord.previous->front();
                const auto lowestEnd = shape.noteCount > 0 ? std::min (shape.lowestNote, lowestReachable) : lowestReachable;
                const auto highestEnd = shape.noteCount > 0 ? shape.lowestNote : 1000;

                // With a previous lowest note of 52, a current lowest of 48 and 50 the lowest
                // still reachable, both ends are 48 and the bass must cost at least 4.
                if (previousLowest < lowestEnd)
                    bound += lowestEnd - previousLowest;
                else if (previousLowest > highestEnd)
                    bound += previousLowest - highestEnd;

                // Each note still required costs at least the smallest distance cost found on the
                // strings left.
                const auto notesStillNeeded = std::max (0, chord.minNotes - shape.noteCount);

                return bound + shape.previousDistanceCost + notesStillNeeded * reach.leastPreviousDistanceCost[(size_t) string + 1];
            }

            // The final mean lies between the current mean and the notes still reachable.
            const auto centreOffset = shape.noteSum - registerCentre * shape.noteCount;

            // A mean above the centre can only be pulled down as far as the lowest reachable note.
            // With 57 and 60 sounding and 60 the lowest reachable, the offsets are 7 / 2 = 3 and
            // 5, so at least 3 remains.
            if (shape.noteCount == 0 || centreOffset > 0)
            {
                if (lowestReachable > registerCentre)
                {
                    const auto reachableOffset = lowestReachable - registerCentre;
                    bound += shape.noteCount == 0 ? reachableOffset : std::min (reachableOffset, centreOffset / shape.noteCount);
                }
            }

            if (shape.noteCount == 0 || centreOffset < 0)
            {
                if (highestReachable < registerCentre)
                {
                    const auto reachableOffset = registerCentre - highestReachable;
                    bound += shape.noteCount == 0 ? reachableOffset : std::min (reachableOffset, -centreOffset / shape.noteCount);
                }
            }

            return bound;
        }
    };
}

// Octaves and repeats in chordNotes do not affect the search, which sees pitch classes only; the
// fallback starts from the notes as given.
std::vector<int> Voicings::choosePlayableGuitarVoicing (const std::vector<int>& chordNotes, int rootNote, const std::vector<int>* previousVoicing)
{
    if (! chordNotes.empty())
    {
        auto notes = ShapeSearch (uniquePitchClassesForNotes (chordNotes), rootNote, previousVoicing).run();

        if (! notes.empty())
            return notes;
    }

    // Folding changes the notes in place, so it works on a copy of the caller's chord.
    auto folded = chordNotes;
    Rules::foldIntoRegister (folded, lowestGuitarNote, fallbackCeiling, maxFallbackNotes);
    return folded;
}
