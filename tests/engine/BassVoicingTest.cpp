#include "engine/PlayerVoicings.h"
#include "VoicingModelTestChords.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>

namespace
{
    using Notes = std::vector<int>;

    /** The bass model written out plainly: every fret or mute on every string, every shape scored
        from scratch. The real model must choose exactly what this chooses.
    */
    namespace BassReference
    {
        const std::array<int, 4> tuning { 28, 33, 38, 43 };

        int pitchClass (int note) { return ((note % 12) + 12) % 12; }

        struct Chord
        {
            int r;
            Notes chordPcs;
            bool third = false, perfectFifth = false, alteredFifth = false, seventh = false;

            Chord (const Notes& chordNotes, int rootNote)
                : r (pitchClass (rootNote)), chordPcs (Voicings::uniquePitchClassesForNotes (chordNotes))
            {
                for (const auto pc : chordPcs)
                {
                    const auto i = interval (pc);
                    third = third || i == 3 || i == 4;
                    perfectFifth = perfectFifth || i == 7;
                    alteredFifth = alteredFifth || i == 6 || i == 8;
                    seventh = seventh || i == 10 || i == 11;
                }
            }

            int interval (int pc) const { return (pc - r + 12) % 12; }
            int intervalOfNote (int note) const { return interval (pitchClass (note)); }
        };

        /** Score of the shape with these frets (-1 muted), or INT_MAX when rejected. */
        int score (const Chord& chord, const std::array<int, 4>& frets, const Notes* previous)
        {
            const auto n = (int) std::count_if (frets.begin(), frets.end(), [] (int fret) { return fret >= 0; });

            if (n == 0 || n >= 4)
                return INT_MAX;

            int lowestFret = 0, highestFret = 0;
            bool anyFretted = false;

            for (const auto fret : frets)
            {
                if (fret >= 1)
                {
                    lowestFret = anyFretted ? std::min (lowestFret, fret) : fret;
                    highestFret = anyFretted ? std::max (highestFret, fret) : fret;
                    anyFretted = true;
                }
            }

            const auto span = highestFret - lowestFret;

            if (span > 5)
                return INT_MAX;

            Notes sounding;

            for (int s = 0; s < 4; ++s)
                if (frets[(size_t) s] >= 0)
                    sounding.push_back (tuning[(size_t) s] + frets[(size_t) s]);

            for (size_t i = 0; i < sounding.size(); ++i)
                for (size_t j = i + 1; j < sounding.size(); ++j)
                    if (sounding[i] == sounding[j])
                        return INT_MAX;

            auto u = sounding;
            std::sort (u.begin(), u.end());

            int first = 0, last = 3;

            while (frets[(size_t) first] < 0)
                ++first;

            while (frets[(size_t) last] < 0)
                --last;

            int total = 10 * span;

            if (span > 4)
                total += 24 * (span - 4);

            for (int s = first + 1; s < last; ++s)
                if (frets[(size_t) s] < 0)
                    total += 10;

            if (lowestFret >= 13)
                total += 5 * lowestFret - 60;

            if (n == 1)
                total += 10;

            if (n == 3)
                total += u[0] < 48 ? 55 : 14;

            if ((n == 2 || n == 3) && u[0] <= 42)
            {
                const auto g = u[1] - u[0];

                if (g <= 6)
                    total += 45;
                else if (g >= 7 && g <= 11 && pitchClass (u[0]) != chord.r)
                    total += 24;
            }

            const auto has = [&] (std::initializer_list<int> intervals)
            {
                return std::any_of (u.begin(), u.end(), [&] (int x)
                                    { return std::find (intervals.begin(), intervals.end(), chord.intervalOfNote (x)) != intervals.end(); });
            };

            total += has ({ 0 }) ? -22 : 85;
            total += pitchClass (u[0]) == chord.r ? -24 : 30;

            if (first <= 1 && pitchClass (tuning[(size_t) first] + frets[(size_t) first]) == chord.r)
                total -= 18;

            if (has ({ 7 }))
                total -= 12;
            else if (chord.perfectFifth && (n == 1 || (! has ({ 3, 4 }) && ! has ({ 10, 11 }))))
                total += 10;

            if (chord.third && has ({ 3, 4 }))
            {
                total -= 12;

                for (const auto x : u)
                    if ((chord.intervalOfNote (x) == 3 || chord.intervalOfNote (x) == 4) && x - u[0] < 12)
                        total += 18;
            }
            else if (chord.third && (! has ({ 7 }) || chord.seventh))
            {
                total += 20;
            }

            if (chord.seventh)
                total += has ({ 10, 11 }) ? -10 : 18;

            if (chord.alteredFifth)
                total += has ({ 6, 8 }) ? -18 : 24;

            std::array<int, 12> counts {};

            for (const auto x : u)
                ++counts[(size_t) pitchClass (x)];

            for (int pc = 0; pc < 12; ++pc)
            {
                const auto c = counts[(size_t) pc];
                const auto i = chord.interval (pc);

                if (c >= 2)
                    total += (i == 7 ? 8 : (i == 0 ? 2 : 18)) * (c - 1);
            }

            for (const auto x : u)
            {
                const auto i = chord.intervalOfNote (x);

                if (i == 1 || i == 2 || i == 5 || i == 9)
                    total += 18;
            }

            if (previous != nullptr && ! previous->empty())
            {
                for (const auto x : u)
                    total += 2 * VoicingModelTestChords::nearestDistance (x, *previous);

                const auto d = std::abs (u[0] - previous->front());
                total += 2 * d;

                if (d >= 13)
                    total += 4 * d - 48;
            }
            else
            {
                double sum = 0.0;

                for (const auto x : u)
                    sum += x;

                total += (int) std::abs (sum / n - 43.0);
            }

            return total;
        }

        Notes fold (const Notes& chordNotes)
        {
            Notes folded;

            for (auto note : chordNotes)
            {
                while (note < 28)
                    note += 12;

                while (note >= 61)
                    note -= 12;

                folded.push_back (note);
            }

            std::sort (folded.begin(), folded.end());
            folded.erase (std::unique (folded.begin(), folded.end()), folded.end());

            while (folded.size() > 3)
                folded.erase (folded.begin() + (long) (folded.size() / 2));

            return folded;
        }

        Notes voicing (const Notes& chordNotes, int rootNote, const Notes* previous)
        {
            if (chordNotes.empty())
                return fold (chordNotes);

            const Chord chord (chordNotes, rootNote);
            std::array<Notes, 4> fretChoices;

            for (int s = 0; s < 4; ++s)
            {
                fretChoices[(size_t) s].push_back (-1);

                for (int f = 0; f <= 17; ++f)
                {
                    const auto pc = pitchClass (tuning[(size_t) s] + f);

                    if (std::find (chord.chordPcs.begin(), chord.chordPcs.end(), pc) != chord.chordPcs.end())
                        fretChoices[(size_t) s].push_back (f);
                }
            }

            int bestScore = INT_MAX;
            std::array<int, 4> best {};

            for (const auto f0 : fretChoices[0])
                for (const auto f1 : fretChoices[1])
                    for (const auto f2 : fretChoices[2])
                        for (const auto f3 : fretChoices[3])
                            if (const auto s = score (chord, { f0, f1, f2, f3 }, previous); s < bestScore)
                                bestScore = s, best = { f0, f1, f2, f3 };

            if (bestScore == INT_MAX)
                return fold (chordNotes);

            Notes notes;

            for (int s = 0; s < 4; ++s)
                if (best[(size_t) s] >= 0)
                    notes.push_back (tuning[(size_t) s] + best[(size_t) s]);

            std::sort (notes.begin(), notes.end());
            return notes;
        }
    }

    const std::vector<Notes> previousVoicings { {}, { 40 }, { 28, 35 }, { 36, 43, 52 }, { 45, 52, 57 }, { 55, 62, 67, 71 }, { 84, 91 } };
}

TEST (BassVoicing, ReferenceScoresMatchHandWorkedShapes)
{
    const Notes cMajor { 48, 52, 55 }, c7 { 48, 52, 55, 58 }, c9 { 48, 52, 55, 58, 62 }, cMaj7Sharp5 { 48, 52, 56, 59 };
    const Notes nearPrevious { 40, 47 }, lowPrevious { 28, 35 };

    const struct
    {
        const char* what;
        const Notes& chord;
        std::array<int, 4> frets;
        const Notes* previous;
        int expected;
    } cases[] = {
        // C 36 on the A string: single 10, root -22, root in the bass -24, root on a low string -18,
        // lone note without the fifth 10, no third and no fifth 20, |36 - 43| = 7.
        { "lone root", cMajor, { -1, 3, -1, -1 }, nullptr, 10 - 22 - 24 - 18 + 10 + 20 + 7 },
        // C 36 and open G 43: two muted inner strings 20, a fifth above a low root costs nothing,
        // fifth -12, no third beside a fifth 0, mean 39.5 -> 3.
        { "low root and open fifth", cMajor, { 8, -1, -1, 0 }, nullptr, 20 - 22 - 24 - 18 - 12 + 3 },
        // E 40 and C 48: span 2 -> 20, one muted inner string 10, a sixth above a low non-root 24,
        // root -22, third in the bass 30, third -12 plus 18 (the lowest note is itself within the
        // octave), mean 44 -> 1.
        { "low third then root", cMajor, { 12, -1, 10, -1 }, nullptr, 20 + 10 + 24 - 22 + 30 - 12 + 18 + 1 },
        // C 36, E 40, G 43: span 3 -> 30, three low notes 55, gap 4 at the bottom 45, root -22 -24 -18,
        // fifth -12, third within the octave -12 + 18, seventh missing 18, mean 39.67 -> 3.
        { "close triad on C7", c7, { 8, 7, 5, -1 }, nullptr, 30 + 55 + 45 - 22 - 24 - 18 - 12 - 12 + 18 + 18 + 3 },
        // C 36 and G# 44 against 40, 47: span 3 -> 30, root -22 -24 -18, no third and no perfect
        // fifth 20, seventh missing 18, altered fifth -18, nearest 4 and 3 -> 8 + 6, bass motion 4 -> 8.
        { "sharp-five chord with previous", cMaj7Sharp5, { 8, 11, -1, -1 }, &nearPrevious, 30 - 22 - 24 - 18 + 20 + 18 - 18 + 8 + 6 + 8 },
        // C 48, E 52, C 60 on frets 15, 14, 17: span 3 -> 30, lowest fret 14 -> 10, three notes from
        // 48 -> 14, root -22 -24 -18, third -12 + 18, seventh missing 18, doubled root 2; against
        // 28, 35: nearest 13, 17, 25 -> 26 + 34 + 50, bass motion 20 -> 40 + 32.
        { "high doubled root far from previous", c9, { -1, 15, 14, 17 }, &lowPrevious,
          30 + 10 + 14 - 22 - 24 - 18 - 12 + 18 + 18 + 2 + 26 + 34 + 50 + 40 + 32 },
        // D 38 alone: single 10, root missing 85, non-root bass 30, lone note without the fifth 10,
        // no third and no fifth 20, seventh missing 18, tension 18, |38 - 43| = 5.
        { "lone ninth", c9, { 10, -1, -1, -1 }, nullptr, 10 + 85 + 30 + 10 + 20 + 18 + 18 + 5 },
        // An empty previous voicing counts as none.
        { "empty previous", cMajor, { 8, -1, -1, 0 }, &previousVoicings[0], 20 - 22 - 24 - 18 - 12 + 3 },
        { "repeated note", cMajor, { 5, 0, -1, -1 }, nullptr, INT_MAX },
        { "four notes", cMajor, { 8, 7, 5, 5 }, nullptr, INT_MAX },
        { "span of six", cMajor, { 3, 9, -1, -1 }, nullptr, INT_MAX },
        { "nothing sounds", cMajor, { -1, -1, -1, -1 }, nullptr, INT_MAX },
    };

    for (const auto& c : cases)
        EXPECT_EQ (BassReference::score (BassReference::Chord (c.chord, c.chord.front()), c.frets, c.previous), c.expected) << c.what;
}

TEST (BassVoicing, MatchesReferenceForEveryQuality)
{
    // The bass register does not follow the chord's octave, so two octaves are enough.
    VoicingModelTestChords::expectSameVoicingsForEveryQuality (&Voicings::choosePlayableBassVoicing, &BassReference::voicing, { 0, 4, 9 }, { 1, 4 }, previousVoicings);

    for (const auto& chord : VoicingModelTestChords::everyQuality ({ 0 }, { 3 }))
    {
        const auto voicing = Voicings::choosePlayableBassVoicing (chord.notes, chord.rootNote, nullptr);
        EXPECT_TRUE (! voicing.empty() && voicing.size() <= 3) << chord.name;
    }
}

TEST (BassVoicing, MatchesReferenceForRandomChords)
{
    VoicingModelTestChords::expectSameVoicingsForRandomChords (&Voicings::choosePlayableBassVoicing, &BassReference::voicing, 200,
                                                               [] (const VoicingModelTestChords::Chord&) { return std::pair { 20, 70 }; });
}

TEST (BassVoicing, ChoosesTypicalBassShapes)
{
    const Notes c3 { 60, 64, 67 }, c1 { 36, 40, 43 }, nearPrevious { 40, 47 }, lowPrevious { 33, 52 };

    const struct
    {
        const char* what;
        Notes chord;
        const Notes* previous;
        Notes expected;
    } cases[] = {
        // Root on the A string with the open G: -63.
        { "C major, any octave", c3, nullptr, { 36, 43 } },
        { "C major two octaves down", c1, nullptr, { 36, 43 } },
        { "C major after E B", c3, &nearPrevious, { 36, 43 } },
        { "C7: root and seventh", { 60, 64, 67, 70 }, nullptr, { 36, 46 } },
        { "G7: root and seventh", { 55, 59, 62, 65 }, nullptr, { 43, 53 } },
        // Open E and G# on the A string (-69): the third lies more than an octave above the bass.
        { "E major: open low E and a high third", { 52, 56, 59 }, nullptr, { 28, 44 } },
        { "C13: root and seventh as well", { 60, 64, 67, 70, 74, 81 }, nullptr, { 36, 46 } },
        // Bb 34 (E string) and E 52 (G string) score -28 against 33, 52; Bb 46 and E 52 on the A and D
        // strings would score -29 but for the 4 that a bass move of 13 adds.
        { "a bass move of 13 pays the steep rate", { 58, 71, 76 }, &lowPrevious, { 34, 52 } },
        { "a root alone qualifies", { 60 }, nullptr, { 36 } },
        { "an empty chord stays empty", {}, nullptr, {} },
    };

    for (const auto& c : cases)
    {
        const auto rootNote = c.chord.empty() ? 0 : c.chord.front();
        EXPECT_EQ (Voicings::choosePlayableBassVoicing (c.chord, rootNote, c.previous), c.expected) << c.what;
    }
}
