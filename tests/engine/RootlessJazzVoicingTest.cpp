/*
 * Compares the rootless jazz voicing chooser with a slow reference model. The model turns a chord
 * into a note window, allowed pitch classes, tensions and size limits, then searches the note sets
 * within those limits and keeps the one with the lowest score. Since the reference acts as the
 * judge, its derived values and its scores are themselves pinned against figures worked out by
 * hand. The comparisons over chord qualities and random chords build on that, and a last table
 * names the expected notes outright.
 */
#include "engine/PlayerVoicings.h"
#include "VoicingModelTestChords.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace
{
    using Notes = std::vector<int>;

    /** The rootless jazz model written out plainly: every set enumerated in order and scored from
        scratch. The real model must choose exactly what this chooses.
    */
    namespace JazzReference
    {
        // The added 12 handles negative notes: -1 % 12 is -1 in C++, and (-1 + 12) % 12 gives 11.
        int pitchClass (int note) { return ((note % 12) + 12) % 12; }

        bool contains (const Notes& list, int value) { return std::find (list.begin(), list.end(), value) != list.end(); }

        // The constructor fills in all the facts about one chord, and score and search only read
        // them, so one model can judge many sets.
        struct Model
        {
            int r = 0;
            // plainIntervals are semitones above the lowest chord note and may exceed 11, which is
            // how a ninth is told from a second. allowed and tensions hold pitch classes from 0 to
            // 11.
            Notes plainIntervals, allowed, tensions;
            bool minorThird = false, majorThird = false, third = false, sixth = false, seventh = false;
            bool minorSeventh = false, perfectFifth = false, alteredFifth = false, ninth = false;
            bool dominant = false, qualified = false;
            int base = 0, low = 0, high = 0, minNotes = 0, maxNotes = 0;
            Notes candidates;

            // chordNotes must not be empty, because the result of min_element is dereferenced.
            // voicing() checks this before it builds a model.
            Model (const Notes& chordNotes, int rootNote)
            {
                r = pitchClass (rootNote);
                // The flags come from distances above the lowest note, while the pitch classes
                // below are built on r. The two agree only if the lowest note has the root's pitch
                // class.
                const auto lowestPlain = *std::min_element (chordNotes.begin(), chordNotes.end());

                for (const auto note : chordNotes)
                    plainIntervals.push_back (note - lowestPlain);

                for (const auto i : plainIntervals)
                {
                    const auto ic = i % 12;
                    minorThird = minorThird || ic == 3;
                    majorThird = majorThird || ic == 4;
                    third = third || ic == 3 || ic == 4;
                    sixth = sixth || ic == 9;
                    seventh = seventh || ic == 10 || ic == 11;
                    minorSeventh = minorSeventh || ic == 10;
                    perfectFifth = perfectFifth || ic == 7;
                    alteredFifth = alteredFifth || ic == 6 || ic == 8;
                    // Interval 3 counts as a minor third and also as a sharp ninth, so a plain
                    // minor triad sets this flag too.
                    ninth = ninth || ic == 1 || ic == 2 || ic == 3;
                }

                // C7 as 60 64 67 70 has intervals 0 4 7 10 and is both dominant and qualified.
                // Cmaj7 has 11 in place of 10, so it is qualified but not dominant.
                dominant = majorThird && minorSeventh;
                qualified = third && (seventh || sixth);

                // Integer division finds the C at or below the lowest note: 67 gives base 60 and a
                // window from 50 to 69. Clamping keeps the window in the MIDI range, so a chord on
                // 200 has base 192 and both ends land on 127.
                base = 12 * (lowestPlain / 12);
                low = std::clamp (base - 10, 0, 127);
                high = std::clamp (base + 9, 0, 127);

                const auto chordPcs = Voicings::uniquePitchClassesForNotes (chordNotes);
                allowed = chordPcs;

                // The ninth is allowed over every chord, even a triad, so C major may use 0 4 7
                // and 2.
                if (! contains (allowed, (r + 2) % 12))
                    allowed.push_back ((r + 2) % 12);

                // A dominant may also add its thirteenth unless it has an altered fifth. C7
                // therefore allows 0 4 7 10 2 9, but C7b5 only 0 4 6 10 2.
                if (dominant && ! alteredFifth && ! contains (allowed, (r + 9) % 12))
                    allowed.push_back ((r + 9) % 12);

                for (const auto i : plainIntervals)
                {
                    const auto ic = i % 12;

                    // Tones written above the octave are tensions, and on a dominant so are
                    // altered tones inside it. In C13 the notes 74 and 81 lie 14 and 21 above the
                    // root and give 2 and 9; in C7b5 the 66 is only 6 above but still counts.
                    if ((i > 11 || (dominant && (ic == 1 || ic == 3 || ic == 6 || ic == 8))) && ! contains (tensions, (r + ic) % 12))
                        tensions.push_back ((r + ic) % 12);
                }

                // Going upwards keeps candidates in ascending order, which search() needs for its
                // early stop and for building sorted sets.
                for (int note = low; note <= high; ++note)
                    if (contains (allowed, pitchClass (note)))
                        candidates.push_back (note);

                // A chord with fewer than three pitch classes lowers the minimum, so C5 can be
                // voiced with two notes.
                minNotes = qualified ? 3 : std::min ((int) chordPcs.size(), 3);
                // C13 has two tensions and may take five notes; C9 has one and stays at four.
                maxNotes = tensions.size() >= 2 ? 5 : 4;
            }

            // Adding 12 keeps the result from 0 to 11 when the pitch class lies below r: E over A
            // is 4 - 9 + 12 = 7.
            int interval (int note) const { return (pitchClass (note) - r + 12) % 12; }

            bool setHasPc (const Notes& u, int pc) const
            {
                return std::any_of (u.begin(), u.end(), [&] (int x) { return pitchClass (x) == pc; });
            }

            bool setHasInterval (const Notes& u, std::initializer_list<int> intervals) const
            {
                return std::any_of (u.begin(), u.end(), [&] (int x)
                                    { return std::find (intervals.begin(), intervals.end(), interval (x)) != intervals.end(); });
            }

            // Lower is better, so rewards are negative. The set is taken by value because it gets
            // sorted and stripped of duplicates here. previous may be null or empty, which drops
            // the movement terms; otherwise it must be ascending, since its front and back are
            // taken as bottom and top.
            int score (Notes u, const Notes* previous) const
            {
                std::sort (u.begin(), u.end());
                u.erase (std::unique (u.begin(), u.end()), u.end());
                const auto n = (int) u.size();

                // The test for n == 0 has to come first, because back() and front() are not valid
                // on an empty set. INT_MAX marks a set outside the limits, and it can never win
                // since search() accepts only a strictly lower score.
                if (n == 0 || n < minNotes || n > maxNotes || u.back() - u.front() >= 31)
                    return INT_MAX;

                const auto s = u.back() - u.front();
                // Interval 3 is included, so the third of a minor chord already satisfies this.
                const auto hasNinth = setHasInterval (u, { 1, 2, 3 });
                int total = 18 * std::abs (n - maxNotes);

                // Leaving the root out gains a qualified chord 56 points, -22 against 34. For
                // other chords it loses 110, 90 against -20, which is why triads tend to keep
                // their root.
                if (qualified)
                    total += setHasPc (u, r) ? 34 : -22;
                else
                    total += setHasPc (u, r) ? -20 : 90;

                // If both thirds are present, as in C7#9, the major one is required here and the
                // minor one counts as a ninth.
                if (third)
                    total += setHasPc (u, (r + (majorThird ? 4 : 3)) % 12) ? -34 : 90;

                if (seventh)
                    total += setHasInterval (u, { 10, 11 }) ? -32 : 84;

                // The sixth stands in for the seventh only when there is none; the A of C13 is
                // scored further down instead.
                if (! seventh && sixth)
                    total += setHasPc (u, (r + 9) % 12) ? -22 : 48;

                if (dominant)
                {
                    total += hasNinth ? -18 : 26;
                    // With an altered fifth a missing thirteenth costs nothing, matching the
                    // constructor, which does not add that tone in this case.
                    total += setHasPc (u, (r + 9) % 12) ? -22 : (alteredFifth ? 0 : 34);
                }
                else
                {
                    total += hasNinth ? -16 : (ninth ? 22 : 8);
                }

                if (alteredFifth)
                    total += setHasInterval (u, { 6, 8 }) ? -24 : 56;

                if (setHasPc (u, (r + 7) % 12) && perfectFifth && qualified && hasNinth)
                    total += 10;

                // This comes on top of the terms above, so one tone can count twice: the D of C9
                // earns -16 or -18 as a ninth and another -18 here.
                for (const auto t : tensions)
                    total += setHasPc (u, t) ? -18 : 38;

                // Two points for each semitone away from the ideal span, 14 for up to three notes
                // and 19 for more. Four notes spanning 17 cost 4.
                total += 2 * std::abs (s - (n < 4 ? 14 : 19));

                // Starts without a jump: span 9 would add 0, span 8 adds 10 and span 7 adds 20.
                if (s < 9 && n >= 4)
                    total += 90 - 10 * s;

                // Span 25 adds 7 and span 30, the widest allowed, adds 42.
                if (s >= 25)
                    total += 7 * s - 168;

                for (int k = 0; k + 1 < n; ++k)
                {
                    const auto a = u[(size_t) k];
                    const auto g = u[(size_t) k + 1] - a;

                    // Close steps are judged by their lower note. With low at 50, a whole step
                    // costs 20 only when it starts below 56, while a semitone costs 36 below 58
                    // and still 12 from there up.
                    if (g == 2 && a < low + 6)
                        total += 20;

                    if (g == 1)
                        total += a < low + 8 ? 36 : 12;

                    // A gap of 13 adds 4, and each further semitone adds 4 more.
                    if (g >= 13)
                        total += 4 * g - 48;
                }

                for (const auto x : u)
                {
                    const auto i = interval (x);

                    // Applies only to the lowest five semitones of the window. On C7 with low at
                    // 50, the ninth D costs 34 at 50 and nothing at 62.
                    if ((i == 1 || i == 2 || i == 5 || i == 6 || i == 8) && x < low + 5)
                        total += 34;
                }

                const auto bottom = interval (u.front());

                // Without a root, the bottom note should be a third, sixth or seventh. A set that
                // contains the root anywhere is exempt.
                if (! setHasPc (u, r) && ! (bottom == 3 || bottom == 4 || bottom == 9 || bottom == 10 || bottom == 11))
                    total += 8;

                double mean = 0.0;

                for (const auto x : u)
                    mean += x;

                mean /= n;
                // The cast drops the fraction after doubling: a mean of 54.25 against base 60
                // gives 11.5 and costs 11. Rounding instead would shift scores by a point and
                // could change which set wins.
                total += (int) (2.0 * std::abs (mean - base));

                if (previous != nullptr && ! previous->empty())
                {
                    for (const auto x : u)
                        total += 2 * VoicingModelTestChords::nearestDistance (x, *previous);

                    total += 2 * std::abs (u.front() - previous->front());
                    total += 3 * std::abs (u.back() - previous->back());

                    Notes counted;

                    for (const auto x : u)
                    {
                        const auto pc = pitchClass (x);

                        // A pitch class held over from the previous voicing earns its 6 points
                        // once. counted matters for sets with octave doublings, which search()
                        // does not build but a direct caller may pass.
                        if (! contains (counted, pc) && std::any_of (previous->begin(), previous->end(), [&] (int p) { return pitchClass (p) == pc; }))
                        {
                            counted.push_back (pc);
                            total -= 6;
                        }
                    }
                }

                return total;
            }

            // Extends current with candidates from start onwards, so each set is visited once and
            // in ascending order. current is restored before returning, while bestScore and best
            // carry the result through the whole recursion.
            void search (size_t start, Notes& current, const Notes* previous, int& bestScore, Notes& best) const
            {
                if ((int) current.size() >= minNotes)
                {
                    // Strictly less means that the first of several equal sets stays: a shorter
                    // set before its extensions, and lower candidates before higher ones. A
                    // chooser that breaks ties otherwise would fail the comparison.
                    if (const auto s = score (current, previous); s < bestScore)
                        bestScore = s, best = current;
                }

                if ((int) current.size() >= maxNotes)
                    return;

                for (auto j = start; j < candidates.size(); ++j)
                {
                    const auto c = candidates[j];

                    // Candidates ascend, so when one lies more than 30 above the bottom note, all
                    // later ones do too.
                    if (! current.empty() && c - current.front() > 30)
                        break;

                    // A set holds each pitch class at most once. The loop goes on because the next
                    // candidate may still fit.
                    if (setHasPc (current, pitchClass (c)))
                        continue;

                    current.push_back (c);
                    search (j + 1, current, previous, bestScore, best);
                    current.pop_back();
                }
            }
        };

        // Has the same signature as the real chooser, so both can be handed to the shared
        // comparisons. The result is empty for an empty chord, for a window without candidates,
        // and when no set reaches minNotes, since best is then never assigned.
        Notes voicing (const Notes& chordNotes, int rootNote, const Notes* previous)
        {
            if (chordNotes.empty())
                return {};

            const Model model (chordNotes, rootNote);

            if (model.candidates.empty())
                return {};

            int bestScore = INT_MAX;
            Notes best, current;
            model.search (0, current, previous, bestScore, best);

            std::sort (best.begin(), best.end());
            best.erase (std::unique (best.begin(), best.end()), best.end());
            return best;
        }
    }

    // The empty entry leaves out the movement terms. The others range from a single note to four
    // notes spread over 48 semitones, so the note counts of the old and new voicings often differ.
    const std::vector<Notes> jazzPreviousVoicings { {}, { 52, 58, 64 }, { 53, 57, 60, 64 }, { 40, 62, 71, 88 }, { 70 } };
}

TEST (RootlessJazzVoicing, ReferenceDerivesWindowAllowedTonesAndLimits)
{
    // For the row clamped high, the lowest note 125 gives base 120, so low is 110 and high would
    // be 129 but stops at 127.
    const struct
    {
        const char* what;
        Notes chord;
        Notes allowed, tensions;
        int low, high, minNotes, maxNotes;
    } cases[] = {
        { "C7", { 60, 64, 67, 70 }, { 0, 4, 7, 10, 2, 9 }, {}, 50, 69, 3, 4 },
        { "C13", { 60, 64, 67, 70, 74, 81 }, { 0, 4, 7, 10, 2, 9 }, { 2, 9 }, 50, 69, 3, 5 },
        { "C7#9 (sharp ninth written above the octave)", { 60, 64, 67, 70, 75 }, { 0, 4, 7, 10, 3, 2, 9 }, { 3 }, 50, 69, 3, 4 },
        { "C7b5 (flat fifth on a dominant, no thirteenth)", { 60, 64, 66, 70 }, { 0, 4, 6, 10, 2 }, { 6 }, 50, 69, 3, 4 },
        { "C major (not qualified)", { 60, 64, 67 }, { 0, 4, 7, 2 }, {}, 50, 69, 3, 4 },
        { "C5", { 60, 67 }, { 0, 7, 2 }, {}, 50, 69, 2, 4 },
        { "Cm6 (sixth instead of a seventh)", { 48, 51, 55, 57 }, { 0, 3, 7, 9, 2 }, {}, 38, 57, 3, 4 },
        { "window clamped low", { 3, 7, 10 }, { 3, 7, 10, 5 }, {}, 0, 9, 3, 4 },
        { "window clamped high", { 125, 129, 132 }, { 5, 9, 0, 7 }, {}, 110, 127, 3, 4 },
    };

    for (const auto& c : cases)
    {
        const JazzReference::Model model (c.chord, c.chord.front());
        // The order counts as well: chord tones come first, then the added ninth, then the added
        // thirteenth.
        EXPECT_EQ (model.allowed, c.allowed) << c.what;
        EXPECT_EQ (model.tensions, c.tensions) << c.what;
        EXPECT_EQ (model.low, c.low) << c.what;
        EXPECT_EQ (model.high, c.high) << c.what;
        EXPECT_EQ (model.minNotes, c.minNotes) << c.what;
        EXPECT_EQ (model.maxNotes, c.maxNotes) << c.what;
    }
}

TEST (RootlessJazzVoicing, ReferenceScoresMatchHandWorkedSets)
{
    const Notes c7 { 60, 64, 67, 70 }, c7Flat5 { 60, 64, 66, 70 }, c9 { 60, 64, 67, 70, 74 }, c13 { 60, 64, 67, 70, 74, 81 };
    const Notes cMajor { 60, 64, 67 };
    const Notes previous { 53, 57, 60, 64 };

    // Sums are left unevaluated so that each number can be matched to one term of score(). The
    // last three rows break one limit each, the final one with 71 - 40 = 31, just past the widest
    // span.
    const struct
    {
        const char* what;
        const Notes& chord;
        Notes set;
        const Notes* previous;
        int expected;
    } cases[] = {
        // E Bb D A on C7: no root -22, third -34, seventh -32, ninth -18, thirteenth -22,
        // span 17 against 19 -> 4, mean 60.25 -> 0.
        { "C7 guide tones with ninth and thirteenth", c7, { 52, 58, 62, 69 }, nullptr, -22 - 34 - 32 - 18 - 22 + 4 },
        // D E A Bb: the same roles; span 8 -> 22 plus cramped 10, whole step low 20, semitone
        // low 36, low ninth 34, weak bottom 8, mean 54.25 -> 11.
        { "C7 cramped low", c7, { 50, 52, 57, 58 }, nullptr, -128 + 22 + 10 + 20 + 36 + 34 + 8 + 11 },
        // ... against 53 57 60 64: nearest 3 1 0 1 -> 10, bottom 3 -> 6, top 6 -> 18, E and A held -> -12.
        { "C7 cramped low with previous", c7, { 50, 52, 57, 58 }, &previous, 13 + 10 + 6 + 18 - 12 },
        // E A Bb D on C13: one short 18, roles -128, both tensions -36, span 10 -> 18, semitone at 57 36,
        // mean 57.25 -> 5.
        { "C13 four notes", c13, { 52, 57, 58, 62 }, nullptr, 18 - 128 - 36 + 18 + 36 + 5 },
        // G C E on a triad: one short 18, root kept -20, third -34, no ninth anywhere 8, span 9 -> 10.
        { "triad with root", cMajor, { 55, 60, 64 }, nullptr, 18 - 20 - 34 + 8 + 10 },
        // E Bb D F# on C7b5: roles -22 -34 -32 -18, no thirteenth beside an altered fifth 0, flat fifth
        // -24 and held as a tension -18, span 14 -> 10, mean 59.5 -> 1.
        { "C7b5 with its flat fifth", c7Flat5, { 52, 58, 62, 66 }, nullptr, -22 - 34 - 32 - 18 - 24 - 18 + 10 + 1 },
        // G Bb D E on C9: roles -22 -34 -32 -18, thirteenth missing 34, fifth beside the ninth 10, the
        // ninth held as a tension -18, span 9 -> 20, G at the bottom without the root 8, mean 59.75 -> 0.
        { "C9 with fifth and ninth", c9, { 55, 58, 62, 64 }, nullptr, -22 - 34 - 32 - 18 + 34 + 10 - 18 + 20 + 8 },
        { "too few notes", c7, { 52, 58 }, nullptr, INT_MAX },
        { "too many notes", c7, { 52, 55, 58, 62, 69 }, nullptr, INT_MAX },
        { "span of 31", c7, { 40, 46, 71 }, nullptr, INT_MAX },
    };

    for (const auto& c : cases)
        EXPECT_EQ (JazzReference::Model (c.chord, c.chord.front()).score (c.set, c.previous), c.expected) << c.what;
}

TEST (RootlessJazzVoicing, MatchesReferenceForEveryQuality)
{
    VoicingModelTestChords::expectSameVoicingsForEveryQuality (&Voicings::chooseRootlessJazzVoicing, &JazzReference::voicing, { 0, 4, 9 }, { 1, 3, 6, 8 }, jazzPreviousVoicings);
}

TEST (RootlessJazzVoicing, MatchesReferenceForRandomChords)
{
    VoicingModelTestChords::expectSameVoicingsForRandomChords (&Voicings::chooseRootlessJazzVoicing, &JazzReference::voicing, 1000,
                                                               [] (const VoicingModelTestChords::Chord& chord) { return std::pair { chord.rootNote - 20, chord.rootNote + 10 }; });
}

TEST (RootlessJazzVoicing, ChoosesTypicalVoicings)
{
    const Notes subdominantBelow { 53, 57, 60, 64 };

    // These notes are literals, so a mistake shared by the chooser and the reference would still
    // show. After F major, G7 becomes B E F A and keeps 53 and 57 where they were.
    const struct
    {
        const char* what;
        Notes chord;
        const Notes* previous;
        Notes expected;
    } cases[] = {
        // Third, seventh, ninth and thirteenth without the root (score -124).
        { "C7", { 60, 64, 67, 70 }, nullptr, { 52, 58, 62, 69 } },
        { "C13 takes five notes", { 60, 64, 67, 70, 74, 81 }, nullptr, { 52, 55, 58, 62, 69 } },
        { "Cmaj7", { 60, 64, 67, 71 }, nullptr, { 52, 59, 62, 67 } },
        { "Dm7", { 50, 53, 57, 60 }, nullptr, { 41, 48, 52, 57 } },
        { "G7 after F major", { 55, 59, 62, 65 }, &subdominantBelow, { 47, 52, 53, 57 } },
        { "C major keeps its root", { 60, 64, 67 }, nullptr, { 52, 60, 62, 67 } },
        { "C5", { 60, 67 }, nullptr, { 55, 60, 62 } },
        // Both windows shrink to 127 alone: G is not allowed over G#, and one G cannot make three notes.
        { "no candidate note", { 200, 203, 207 }, nullptr, {} },
        { "too few candidate notes", { 144, 148, 151 }, nullptr, {} },
        { "an empty chord", {}, nullptr, {} },
    };

    for (const auto& c : cases)
    {
        // front() is not valid on an empty chord, so that row passes root 0.
        const auto rootNote = c.chord.empty() ? 0 : c.chord.front();
        EXPECT_EQ (Voicings::chooseRootlessJazzVoicing (c.chord, rootNote, c.previous), c.expected) << c.what;
    }
}
