#include "VoicingModelTestChords.h"
#include "engine/PlayerVoicings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <random>
#include <string>

namespace
{
    // The role table's interval tests, restated so the reference shares nothing with the model.
    bool isThird (int i) { return i == 3 || i == 4; }
    bool isSeventh (int i) { return i == 10 || i == 11; }
    bool isAlteredFifth (int i) { return i == 6 || i == 8; }

    struct Roles
    {
        bool root = false, third = false, seventh = false, alteredFifth = false, perfectFifth = false;
    };

    Roles rolesOf (const std::vector<int>& intervals)
    {
        Roles roles;

        for (const auto i : intervals)
        {
            roles.root |= i == 0;
            roles.third |= isThird (i);
            roles.seventh |= isSeventh (i);
            roles.alteredFifth |= isAlteredFifth (i);
            roles.perfectFifth |= i == 7;
        }

        return roles;
    }

    /** The piano model written as plainly as possible: list every admissible set in search
        order, score each in full, keep the first with the strictly lowest score. The real model
        prunes and scores incrementally; it must always agree with this one. The score splits as
        the table does: the set's own terms are computed once per chord, the voice-leading or
        register term once per previous voicing.
    */
    class ReferencePianoModel
    {
    public:
        ReferencePianoModel (const std::vector<int>& chordNotes, int rootNote)
            : rootPitchClass (pitchClass (rootNote))
        {
            if (chordNotes.empty())
                return;

            chordPitchClasses = Voicings::uniquePitchClassesForNotes (chordNotes);

            const auto q = *std::min_element (chordNotes.begin(), chordNotes.end()) / 12;
            low = std::clamp (12 * q - 12, 0, 127);
            high = std::clamp (12 * q + 24, 0, 127);

            for (int note = low; note <= high; ++note)
                if (std::count (chordPitchClasses.begin(), chordPitchClasses.end(), pitchClass (note)) > 0)
                    candidates.push_back (note);

            const auto pitchClassCount = (int) chordPitchClasses.size();
            minNotes = std::min (pitchClassCount, 3);
            targetNotes = std::min (pitchClassCount, 5);

            for (const auto pc : chordPitchClasses)
                chordIntervals.push_back (interval (pc));

            chord = rolesOf (chordIntervals);

            std::vector<int> current;
            collectSets (current, 0);
        }

        std::vector<int> voice (const std::vector<int>* previous) const
        {
            std::vector<int> best;
            auto bestScore = INT_MAX;

            for (const auto& set : sets)
            {
                if (set.ownScore == INT_MAX)
                    continue;

                const auto score = set.ownScore + registerTerm (set.notes, previous);

                if (score < bestScore)
                {
                    bestScore = score;
                    best = set.notes;
                }
            }

            return best;
        }

    private:
        struct ScoredSet
        {
            std::vector<int> notes; // ascending, without duplicates
            int ownScore;
        };

        int rootPitchClass;
        std::vector<int> chordPitchClasses, chordIntervals, candidates;
        std::vector<ScoredSet> sets;
        int low = 0, high = 0, minNotes = 0, targetNotes = 0;
        Roles chord;

        static int pitchClass (int note) { return ((note % 12) + 12) % 12; }
        int interval (int pc) const { return (pc - rootPitchClass + 12) % 12; }
        int noteInterval (int note) const { return interval (pitchClass (note)); }

        void collectSets (std::vector<int>& current, size_t start)
        {
            if ((int) current.size() >= minNotes)
            {
                auto u = current;
                std::sort (u.begin(), u.end());
                u.erase (std::unique (u.begin(), u.end()), u.end());
                sets.push_back ({ u, ownScore (u) });
            }

            if (current.size() > 4)
                return;

            for (auto j = start; j < candidates.size(); ++j)
            {
                const auto c = candidates[j];

                if (! current.empty() && c - current.front() > 32)
                    break;

                const auto sharesPitchClass = [&] (int x)
                { return pitchClass (x) == pitchClass (c); };
                const auto sharing = std::count_if (current.begin(), current.end(), sharesPitchClass);

                if (sharing >= (pitchClass (c) == rootPitchClass ? 2 : 1))
                    continue;

                current.push_back (c);
                collectSets (current, j + 1);
                current.pop_back();
            }
        }

        int ownScore (const std::vector<int>& u) const
        {
            const auto n = (int) u.size();

            if (n == 0 || n > 5 || n < minNotes || u.back() - u.front() >= 33)
                return INT_MAX;

            const auto s = u.back() - u.front();
            std::vector<int> intervals;

            for (const auto x : u)
                intervals.push_back (noteInterval (x));

            const auto thirdAndSeventh = chord.third && chord.seventh;
            const auto has = rolesOf (intervals);
            auto score = 24 * std::abs (n - targetNotes);

            if (! has.root)
                score += 34;
            else if (intervals[0] == 0)
                score -= 8;

            if (chord.third)
                score += has.third ? -22 : 70;

            if (chord.seventh)
                score += has.seventh ? -18 : 56;

            if (chord.alteredFifth)
                score += has.alteredFifth ? -14 : 42;

            if (chord.perfectFifth)
                score += has.perfectFifth ? -4 : (thirdAndSeventh ? 4 : 18);

            for (const auto i : chordIntervals)
            {
                if (std::find (intervals.begin(), intervals.end(), i) != intervals.end())
                    continue;

                if (i == 0)
                    score += 34;
                else if (isThird (i))
                    score += 70;
                else if (isSeventh (i))
                    score += 56;
                else if (isAlteredFifth (i))
                    score += 42;
                else if (i == 7)
                    score += thirdAndSeventh ? 4 : 16;
                else
                    score += 20;
            }

            if (std::count (intervals.begin(), intervals.end(), 0) == 2)
                score += 8;

            const auto spanTarget = n < 3 ? 10 : (n == 3 ? 16 : 21);
            score += 2 * std::abs (s - spanTarget);

            if (s >= 27)
                score += 8 * s - 208;

            if (s < 13 && n >= 4)
                score += 130 - 10 * s;

            if (n >= 2)
            {
                const auto g = u[1] - u[0];

                if (n >= 4 && g >= 7 && g <= 14)
                    score -= 12;

                if (g <= 4)
                    score += (5 - g) * (u[0] < low + 12 ? 18 : 8);
            }

            for (int k = 0; k + 1 < n; ++k)
            {
                const auto a = u[(size_t) k];
                const auto g = u[(size_t) k + 1] - a;

                if (g == 2 && a < low + 12)
                    score += 24;

                if (g == 1)
                    score += a < low + 17 ? 48 : 22;

                if (g >= 17)
                    score += 5 * g - 80;
            }

            for (int k = 0; k < n; ++k)
            {
                const auto x = u[(size_t) k];
                const auto i = intervals[(size_t) k];

                if (i != 0 && ! isThird (i) && i != 7 && ! isSeventh (i) && x < low + 5)
                    score += 42;

                if (i != 0 && i != 7 && x < low + 4)
                    score += 24;
            }

            return score;
        }

        int registerTerm (const std::vector<int>& u, const std::vector<int>* previous) const
        {
            auto score = 0;
            const auto meanU = std::accumulate (u.begin(), u.end(), 0.0) / (double) u.size();

            if (previous != nullptr && ! previous->empty())
            {
                const auto& p = *previous;

                for (const auto x : u)
                {
                    auto nearest = 128;

                    for (const auto y : p)
                        nearest = std::min (nearest, std::abs (y - x));

                    score += 2 * nearest;
                }

                score += 2 * std::abs (u.front() - p.front());
                score += 3 * std::abs (u.back() - p.back());
                score += (int) std::abs (meanU - std::accumulate (p.begin(), p.end(), 0.0) / (double) p.size());
            }
            else
            {
                score += (int) (2.0 * std::abs (meanU - (low + 15)));
            }

            return score;
        }
    };

    std::string describe (const std::vector<int>& notes)
    {
        return ::testing::PrintToString (notes);
    }

    /** Compares the model with the reference for one chord: alone (no previous voicing, and an
        empty one) and after each of the previous voicings.
    */
    void expectMatchesReference (const VoicingModelTestChords::Chord& chord, const std::vector<std::vector<int>>& previousVoicings)
    {
        const ReferencePianoModel reference (chord.notes, chord.rootNote);
        const std::vector<int> emptyPrevious;
        const auto alone = reference.voice (nullptr);

        EXPECT_EQ (Voicings::choosePlayablePianoVoicing (chord.notes, chord.rootNote, nullptr), alone) << chord.name;
        EXPECT_EQ (Voicings::choosePlayablePianoVoicing (chord.notes, chord.rootNote, &emptyPrevious), alone) << chord.name;

        for (const auto& previous : previousVoicings)
            EXPECT_EQ (Voicings::choosePlayablePianoVoicing (chord.notes, chord.rootNote, &previous), reference.voice (&previous))
                << chord.name << " after " << describe (previous);
    }
}

TEST (PianoVoicing, UniquePitchClassesKeepOrderOfFirstAppearance)
{
    const struct
    {
        std::vector<int> notes, expected;
    } cases[] = {
        { { 48, 52, 55, 60, 64 }, { 0, 4, 7 } },
        { { -1 }, { 11 } },
        { { 62, 50, 61, 74, 37 }, { 2, 1 } },
        { {}, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Voicings::uniquePitchClassesForNotes (c.notes), c.expected) << describe (c.notes);
}

// Every quality at several roots and octaves, after a few fixed previous voicings and after the
// voicing chosen for the chord before it.
TEST (PianoVoicing, EveryQualityMatchesExhaustiveReference)
{
    const std::vector<std::vector<int>> fixedPrevious {
        { 60, 64, 67, 71 },
        { 38, 50, 57, 65, 72 },
        { 79, 84, 88 },
    };

    std::vector<int> chained { 62, 65, 69 };

    // A different root in each octave: C, G, D, A, E, B.
    for (int octave = 1; octave <= 6; ++octave)
    {
        for (const auto& chord : VoicingModelTestChords::everyQuality ({ (7 * (octave - 1)) % 12 }, { octave }))
        {
            auto previousVoicings = fixedPrevious;
            previousVoicings.push_back (chained);
            expectMatchesReference (chord, previousVoicings);

            if (HasFailure())
                return;

            const auto next = Voicings::choosePlayablePianoVoicing (chord.notes, chord.rootNote, &chained);

            if (! next.empty())
                chained = next;
        }
    }
}

// Any root from 0 to 131, so windows clamp at both ends of the MIDI range and some chords find nothing.
TEST (PianoVoicing, RandomChordsMatchExhaustiveReference)
{
    const auto seed = VoicingModelTestChords::randomSeed();
    SCOPED_TRACE ("replay with CADRELLE_TEST_SEED=" + std::to_string (seed));
    std::mt19937 random (seed);

    for (int i = 0; i < 200 && ! HasFailure(); ++i)
    {
        const auto chord = VoicingModelTestChords::randomChord (random);
        expectMatchesReference (chord, { VoicingModelTestChords::randomVoicing (random, 0, 127) });
    }
}

// Hand-checked against the score table; each comment sums the winner's terms.
TEST (PianoVoicing, HandCheckedVoicings)
{
    const std::vector<int> fullC { 48, 55, 60, 64, 72 };

    const struct
    {
        const char* name;
        std::vector<int> notes;
        const std::vector<int>* previous;
        std::vector<int> expected;
    } cases[] = {
        // Root low, fifth and third spread above: -8 root, -22 third, -4 fifth, span 16 on target,
        // mean 67.67 against 63 costs 9: -25. Close position (60, 64, 67) pays 18 for its narrow span
        // and 8 for the third above the root: -7.
        { "C alone", { 60, 64, 67 }, nullptr, { 60, 67, 76 } },

        // Four notes for a triad pay 24 for their size and 8 for the doubled root, but fall on the
        // previous voicing's notes (voice leading 0) and open on a fifth (-12): -8. The best triad,
        // (48, 64, 67), pays 6 for moving its G and 15 for its top note: -7.
        { "C doubles its root after a full C", { 60, 64, 67 }, &fullC, { 48, 55, 64, 72 } },

        // All five tones of a ninth chord: -8 root, -22 third, -18 seventh, -4 fifth, span 22
        // costs 2, a tenth at the bottom -12, mean 62.2 costs 1: -61.
        { "C9 uses all five tones", { 60, 64, 67, 70, 74 }, nullptr, { 48, 62, 64, 67, 70 } },

        // Lowest note 120: the window is 108..127, so nothing sounds above 127. -8 root,
        // -22 third, -4 fifth, span 19 costs 6, mean 119.67 against 123 costs 6: -22.
        { "C at the top of the range", { 120, 124, 127 }, nullptr, { 108, 124, 127 } },

        // (48, 58, 64, 66, 69) and (48, 62, 64, 66, 70) both score -42; the first one found wins.
        { "C13#11 tie goes to the earlier set", { 60, 64, 66, 67, 70, 74, 81 }, nullptr, { 48, 58, 64, 66, 69 } },

        // Two pitch classes need only two notes.
        { "C5", { 60, 67 }, nullptr, { 60, 67 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Voicings::choosePlayablePianoVoicing (c.notes, c.notes.front(), c.previous), c.expected) << c.name;
}

// A triad may double its root but never its third or fifth, whatever the previous voicing invites.
TEST (PianoVoicing, TriadDoublesOnlyItsRoot)
{
    const std::vector<int> cMajor { 60, 64, 67 };

    for (int base = 36; base <= 84; ++base)
    {
        for (const auto& previous : { std::vector<int> { base, base + 12, base + 24 },
                                      std::vector<int> { base, base + 7, base + 12, base + 16, base + 24 } })
        {
            const auto voicing = Voicings::choosePlayablePianoVoicing (cMajor, 60, &previous);
            const auto count = [&] (int pitchClass)
            {
                return std::count_if (voicing.begin(), voicing.end(), [&] (int note)
                                      { return note % 12 == pitchClass; });
            };

            EXPECT_GE (voicing.size(), 3u) << describe (previous);
            EXPECT_LE (count (0), 2) << describe (previous);
            EXPECT_LE (count (4), 1) << describe (previous);
            EXPECT_LE (count (7), 1) << describe (previous);
        }
    }
}

TEST (PianoVoicing, EmptyWhenNoSetQualifies)
{
    const struct
    {
        const char* name;
        std::vector<int> notes;
    } cases[] = {
        { "no notes", {} },
        // Window 127..127 holds only a G, which this chord lacks.
        { "no candidate note", { 301, 305, 308 } },
        // Window 127..127 holds one G: fewer notes than the three a triad needs.
        { "too few candidates above the range", { 300, 304, 307 } },
        // Window 0..0 holds one C.
        { "too few candidates below the range", { -100, -96, -93 } },
    };

    const std::vector<int> previous { 60, 64, 67 };

    for (const auto& c : cases)
    {
        const auto root = c.notes.empty() ? 60 : c.notes.front();
        EXPECT_TRUE (Voicings::choosePlayablePianoVoicing (c.notes, root, nullptr).empty()) << c.name;
        EXPECT_TRUE (Voicings::choosePlayablePianoVoicing (c.notes, root, &previous).empty()) << c.name;
    }
}
