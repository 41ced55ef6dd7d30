/*
 * Chooses up to three notes for a four-string bass by giving each candidate fingering a penalty
 * score and keeping the lowest. The constructor tabulates the playable chord notes of each string
 * and the costs that depend on one note alone; search then goes string by string, and consider
 * scores each complete shape. Both work on the same sounding arrays, and the best score found so
 * far prunes the rest of the search, so run must come before foundShape and bestNotes. If no shape
 * is found, the chord's own notes are folded into the bass register instead.
 */
#include "PlayerVoicings.h"
#include "VoicingModelRules.h"

#include <array>
#include <cmath>

namespace
{
    namespace Rules = Voicings::Rules;

    constexpr int bassStringCount = 4;
    // MIDI notes from the lowest string up. Together with highestFret they span 28 to 43 + 17 =
    // 60, exactly the range noteFacts covers; a change to either must keep lowestBassNote and
    // highestBassNote in step, or factsOf reads out of bounds.
    constexpr std::array<int, bassStringCount> bassOpenStringNotes { 28, 33, 38, 43 };
    constexpr int highestFret = 17;
    constexpr int bassMaxFretSpan = 5;
    constexpr int maxSoundingNotes = 3;
    constexpr int lowestBassNote = 28;
    constexpr int highestBassNote = 60;
    constexpr int bassRegisterCentre = 43;

    // A fret of 0 is the open string; -1 in both fields means the string is muted.
    struct BassStringChoice
    {
        int fret;
        int note;
    };

    /** One call's search over every fret (or mute) on every string.

        The scan keeps the exhaustive order of strings and choices but skips every branch whose
        completions would all be rejected (a repeated note, a fourth sounding note, a fretted
        span over five frets), and every branch or shape whose lower bound (the terms known so far
        plus every role bonus at once) is no better than the best score: a shape that only ties
        the best never replaces it. So it keeps exactly the shape an unpruned scan would keep.
    */
    class BassShapeSearch
    {
    public:
        BassShapeSearch (const std::vector<int>& chordPitchClasses, int rootPitchClass, const std::vector<int>* previousVoicing)
            : rootPc (rootPitchClass)
        {
            // These flags describe the chord, not a shape: consider uses them to charge for a
            // missing tone only where the chord has it.
            for (const auto pc : chordPitchClasses)
            {
                const auto interval = Rules::intervalAboveRoot (pc, rootPc);
                chordHasThird = chordHasThird || Rules::isThird (interval);
                chordHasPerfectFifth = chordHasPerfectFifth || Rules::isPerfectFifth (interval);
                chordHasAlteredFifth = chordHasAlteredFifth || Rules::isAlteredFifth (interval);
                chordHasSeventh = chordHasSeventh || Rules::isSeventh (interval);
            }

            // The most the role terms can take off any shape: every bonus at once.
            roleTermsFloor = -22 - 24 - 18 - (chordHasPerfectFifth ? 12 : 0) - (chordHasThird ? 12 : 0)
                             - (chordHasSeventh ? 10 : 0) - (chordHasAlteredFifth ? 18 : 0);

            // Slot 0 is the mute and the frets follow in rising order. The search relies on both:
            // it starts its loop at 1 and stops at the first fret that is too high.
            for (int s = 0; s < bassStringCount; ++s)
            {
                choices[(size_t) s][0] = { -1, -1 };
                choiceCount[(size_t) s] = 1;

                for (int fret = 0; fret <= highestFret; ++fret)
                {
                    const auto note = bassOpenStringNotes[(size_t) s] + fret;

                    if (std::find (chordPitchClasses.begin(), chordPitchClasses.end(), Rules::pitchClassOf (note)) != chordPitchClasses.end())
                        choices[(size_t) s][(size_t) choiceCount[(size_t) s]++] = { fret, note };
                }
            }

            hasPrevious = previousVoicing != nullptr && ! previousVoicing->empty();

            // The first note stands for the lowest, which holds for an ascending voicing such as
            // bestNotes returns.
            if (hasPrevious)
                previousLowest = previousVoicing->front();

            for (int note = lowestBassNote; note <= highestBassNote; ++note)
            {
                auto& facts = noteFacts[(size_t) (note - lowestBassNote)];
                facts.interval = Rules::intervalAboveRoot (Rules::pitchClassOf (note), rootPc);
                const auto tension = facts.interval == 1 || facts.interval == 2 || facts.interval == 5 || facts.interval == 9;
                // A tension costs 18 and each semitone to the nearest previous note costs 2, so a
                // tension 3 semitones away costs 24.
                facts.ownTerms = (tension ? 18 : 0) + (hasPrevious ? 2 * Rules::nearestDistance (note, *previousVoicing) : 0);
            }
        }

        void run() { search (0, 0, 0, 0, 0); }

        // bestScore leaves its starting value only when consider accepts a shape.
        bool foundShape() const { return bestScore != Rules::rejectedScore; }

        std::vector<int> bestNotes() const { return { bestShape.begin(), bestShape.begin() + bestSize }; }

    private:
        struct NoteFacts
        {
            int interval = 0;
            int ownTerms = 0; // tension and voice-leading terms, which depend on this note alone
        };

        const NoteFacts& factsOf (int note) const { return noteFacts[(size_t) (note - lowestBassNote)]; }

        // lowestFretted and highestFretted are 0 while no string is fretted.
        void search (int s, int soundingCount, int lowestFretted, int highestFretted, int ownTermsSum)
        {
            if (s == bassStringCount)
            {
                if (soundingCount > 0)
                    consider (soundingCount, lowestFretted, highestFretted, ownTermsSum);

                return;
            }

            const auto& stringChoices = choices[(size_t) s];

            // This comes before the note limit is checked, so a branch that already has three
            // notes still reaches the end of the strings and gets scored.
            search (s + 1, soundingCount, lowestFretted, highestFretted, ownTermsSum); // muted comes first

            if (soundingCount == maxSoundingNotes)
                return;

            for (int c = 1; c < choiceCount[(size_t) s]; ++c)
            {
                const auto choice = stringChoices[(size_t) c];

                // Open strings are exempt from the span limit. With the lowest fretted note at 3,
                // fret 9 ends the loop; with the highest at 9, fret 3 is only skipped, since later
                // frets may come within reach.
                if (choice.fret > 0)
                {
                    if (lowestFretted > 0 && choice.fret - lowestFretted > bassMaxFretSpan)
                        break; // later choices are higher still

                    if (highestFretted - choice.fret > bassMaxFretSpan)
                        continue;
                }

                // The same pitch can lie on two strings: note 33 is the open second string and
                // also fret 5 of the first.
                if (isSounding (choice.note, soundingCount))
                    continue;

                // Nothing has to be undone after the recursion: soundingCount marks the valid
                // entries, and the next choice overwrites this slot.
                sounding[(size_t) soundingCount] = choice.note;
                soundingString[(size_t) soundingCount] = s;

                // An open string leaves both limits alone, so 0 keeps meaning that nothing is
                // fretted.
                const auto low = choice.fret > 0 && (lowestFretted == 0 || choice.fret < lowestFretted) ? choice.fret : lowestFretted;
                const auto high = std::max (highestFretted, choice.fret);
                const auto ownTermsAfter = ownTermsSum + factsOf (choice.note).ownTerms;

                // The span and each note's own terms only grow as strings are added.
                if (spanTerm (low, high) + ownTermsAfter + roleTermsFloor >= bestScore)
                    continue;

                search (s + 1, soundingCount + 1, low, high, ownTermsAfter);
            }
        }

        bool isSounding (int note, int soundingCount) const
        {
            for (int i = 0; i < soundingCount; ++i)
                if (sounding[(size_t) i] == note)
                    return true;

            return false;
        }

        static int spanTerm (int lowestFretted, int highestFretted)
        {
            const auto span = lowestFretted > 0 ? highestFretted - lowestFretted : 0;
            // Frets 3 to 5 cost 20; frets 3 to 8 cost 50 plus 24 for the fifth fret of span.
            return 10 * span + (span > 4 ? 24 * (span - 4) : 0);
        }

        void consider (int n, int lowestFretted, int highestFretted, int ownTermsSum)
        {
            auto score = spanTerm (lowestFretted, highestFretted);
            // Each muted string between the outer sounding ones costs 10: two notes on the first
            // and last strings give 10 * (3 - 0 + 1 - 2) = 20.
            score += 10 * (soundingString[(size_t) n - 1] - soundingString[0] + 1 - n);

            // High positions cost more the further up they start: 5 at fret 13, 15 at fret 15.
            if (lowestFretted >= 13)
                score += 5 * lowestFretted - 60;

            // The sort works on a copy because sounding must stay in string order, both for the
            // root check below and for the branches still to be searched.
            auto u = sounding;

            for (int i = 1; i < n; ++i)
                for (int j = i; j > 0 && u[(size_t) j - 1] > u[(size_t) j]; --j)
                    std::swap (u[(size_t) j - 1], u[(size_t) j]);

            const auto lowest = u[0];
            const auto lowestInterval = factsOf (lowest).interval;

            if (n == 1)
                score += 10;
            else if (n == 3)
                score += lowest < 48 ? 55 : 14;

            // Close intervals low down are penalised. Notes 28 and 33 are 5 apart and cost 45; 28
            // and 35 are 7 apart and cost 24, unless 28 is the root.
            if (n >= 2 && lowest <= 42)
            {
                const auto gap = u[1] - lowest;

                if (gap <= 6)
                    score += 45;
                else if (gap <= 11 && lowestInterval != 0)
                    score += 24;
            }

            score += ownTermsSum;

            // The terms still to come can lower the score by no more than roleTermsFloor, so a
            // shape that fails here could not win.
            if (score + roleTermsFloor >= bestScore)
                return;

            bool hasRoot = false, hasThird = false, hasPerfectFifth = false, hasSeventh = false, hasAlteredFifth = false;
            int closeThirds = 0, doubling = 0, sum = 0;

            for (int i = 0; i < n; ++i)
            {
                const auto interval = factsOf (u[(size_t) i]).interval;
                hasRoot = hasRoot || interval == 0;
                hasThird = hasThird || Rules::isThird (interval);
                hasPerfectFifth = hasPerfectFifth || Rules::isPerfectFifth (interval);
                hasSeventh = hasSeventh || Rules::isSeventh (interval);
                hasAlteredFifth = hasAlteredFifth || Rules::isAlteredFifth (interval);

                if (Rules::isThird (interval) && u[(size_t) i] - lowest < 12)
                    ++closeThirds;

                // A pitch class sounding c times has c - 1 notes with an earlier note of its class.
                for (int j = 0; j < i; ++j)
                {
                    if (factsOf (u[(size_t) j]).interval == interval)
                    {
                        // Doubling the root costs 2, the perfect fifth 8 and any other tone 18.
                        doubling += interval == 7 ? 8 : (interval == 0 ? 2 : 18);
                        break;
                    }
                }

                sum += u[(size_t) i];
            }

            score += hasRoot ? -22 : 85;
            score += lowestInterval == 0 ? -24 : 30;

            // This asks about the lowest sounding string, which need not carry the lowest pitch,
            // so it reads sounding and not u.
            if (soundingString[0] <= 1 && factsOf (sounding[0]).interval == 0)
                score -= 18;

            // A missing fifth is charged only to a single note or to a shape with neither third
            // nor seventh.
            if (hasPerfectFifth)
                score -= 12;
            else if (chordHasPerfectFifth && (n == 1 || (! hasThird && ! hasSeventh)))
                score += 10;

            // A third less than an octave above the lowest note, or being that note, turns the
            // bonus of 12 into a net cost of 6. Leaving the third out is free when a perfect fifth
            // sounds and the chord has no seventh.
            if (chordHasThird)
            {
                if (hasThird)
                    score += -12 + 18 * closeThirds;
                else if (! hasPerfectFifth || chordHasSeventh)
                    score += 20;
            }

            if (chordHasSeventh)
                score += hasSeventh ? -10 : 18;

            if (chordHasAlteredFifth)
                score += hasAlteredFifth ? -18 : 24;

            score += doubling;

            if (hasPrevious)
            {
                // Leaps of more than an octave cost extra: 12 semitones cost 24, but 14 cost 28 +
                // 8 = 36.
                const auto d = std::abs (lowest - previousLowest);
                score += 2 * d + (d >= 13 ? 4 * d - 48 : 0);
            }
            else
            {
                // With nothing to lead from, the mean pitch is drawn to the register centre: 33
                // and 40 average 36.5, which is 6.5 away and truncates to 6.
                score += (int) std::abs ((double) sum / n - bassRegisterCentre);
            }

            if (score < bestScore)
            {
                bestScore = score;
                bestShape = u;
                bestSize = n;
            }
        }

        const int rootPc;
        bool chordHasThird = false, chordHasPerfectFifth = false, chordHasAlteredFifth = false, chordHasSeventh = false;
        // Zero or below; for a chord with a third, perfect fifth and seventh it is -98.
        int roleTermsFloor = 0;

        // Room for the mute and frets 0 to highestFret.
        std::array<std::array<BassStringChoice, highestFret + 2>, bassStringCount> choices {};
        std::array<int, bassStringCount> choiceCount {};
        std::array<NoteFacts, highestBassNote - lowestBassNote + 1> noteFacts {};

        bool hasPrevious = false;
        int previousLowest = 0;

        std::array<int, maxSoundingNotes> sounding {}; // in string order
        std::array<int, maxSoundingNotes> soundingString {};

        // Ascending notes, of which only the first bestSize are valid.
        std::array<int, maxSoundingNotes> bestShape {};
        int bestSize = 0;
        int bestScore = Rules::rejectedScore;
    };
}

std::vector<int> Voicings::choosePlayableBassVoicing (const std::vector<int>& chordNotes, int rootNote, const std::vector<int>* previousVoicing)
{
    if (! chordNotes.empty())
    {
        // Only the pitch classes of the chord reach the search, so the octaves of chordNotes have
        // no effect on the shape. previousVoicing may be null or empty; the register centre then
        // takes the place of voice leading.
        BassShapeSearch search (uniquePitchClassesForNotes (chordNotes), Rules::pitchClassOf (rootNote), previousVoicing);
        search.run();

        if (search.foundShape())
            return search.bestNotes();
    }

    // An empty chord comes straight here, as does one for which no shape scored below
    // rejectedScore.
    auto folded = chordNotes;
    Rules::foldIntoRegister (folded, lowestBassNote, highestBassNote + 1, (size_t) maxSoundingNotes);
    return folded;
}
