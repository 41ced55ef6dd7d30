/*
 * Tests the guitar voicing chooser against a slow second chooser built here, against voicings
 * worked out by hand, and through the fold that takes over when no shape qualifies. In the second
 * chooser, a Model lists what each string may play, search combines those choices string by
 * string, score prices each full shape, and choose turns the cheapest one into ascending notes.
 * Hand-worked sums pin down score itself, so a match between the two choosers rests on more than
 * their agreement. Both sides share uniquePitchClassesForNotes and foldIntoRegister, so the
 * comparison can't reveal an error in those two.
 */
#include "VoicingModelTestChords.h"
#include "engine/PlayerVoicings.h"
#include "engine/VoicingModelRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

namespace
{
    using Notes = std::vector<int>;

    /*  A plain transcription of the guitar model: every admissible shape is enumerated and scored
        from scratch, and the first strictly lowest is kept. No bounds, no incremental state; it is
        the yardstick the pruned search must match exactly.
    */
    namespace Reference
    {
        using Frets = std::array<int, 6>;

        // Open-string notes, lowest string first; every shape uses the same index order. With
        // frets up to 12 the reachable notes run from 40 to 64 + 12 = 76.
        constexpr Frets tuning { 40, 45, 50, 55, 59, 64 };
        // The largest int, so under the strict comparison in search a rejected shape can never
        // replace the starting best.
        constexpr int rejected = std::numeric_limits<int>::max();

        // The second modulo is for negative notes, where % keeps the sign: -1 gives -1, then 11.
        int pcOf (int note) { return ((note % 12) + 12) % 12; }

        struct Model
        {
            // One thing a string can do: fret -1 is muted, 0 is open, and a muted string carries
            // note -1 as well.
            struct StringChoice
            {
                int fret;
                int note;
            };

            int r = 0;
            std::vector<int> chordPcs;
            // Not owned; the caller's vector must outlive the Model. Null and empty both mean
            // there is no previous voicing.
            const std::vector<int>* previous = nullptr;
            std::array<std::vector<StringChoice>, 6> choices;
            int minNotes = 0;
            bool hasRoot = false, hasThird = false, hasFifth = false, hasSeventh = false;

            // Working state of search: the fret chosen on each string so far, and in sounding the
            // notes those strings give.
            Frets frets { -1, -1, -1, -1, -1, -1 };
            std::vector<int> sounding;
            int bestScore = rejected;
            Frets bestFrets { -1, -1, -1, -1, -1, -1 };

            // The initialiser list must fill r and chordPcs first, because isChordPc and
            // intervalOf read them in the body.
            Model (const std::vector<int>& chordNotes, int rootNote, const std::vector<int>* previousVoicing)
                : r (pcOf (rootNote))
                , chordPcs (Voicings::uniquePitchClassesForNotes (chordNotes))
                , previous (previousVoicing)
            {
                for (size_t s = 0; s < 6; ++s)
                {
                    // Muted comes first and frets follow in ascending order. Since the first of
                    // equal scores wins, this order decides ties and is part of the expected
                    // result.
                    choices[s].push_back ({ -1, -1 });

                    for (int f = 0; f <= 12; ++f)
                        if (isChordPc (pcOf (tuning[s] + f)))
                            choices[s].push_back ({ f, tuning[s] + f });
                }

                // Chords of one or two pitch classes can't be asked for three notes, so a lone
                // root needs one and a power chord two.
                minNotes = std::min ((int) chordPcs.size(), 3);
                hasRoot = isChordPc (r);
                // These flags describe the chord, not a shape: score charges for a missing third,
                // fifth or seventh only if the chord has one. An interval of 9 counts as none of
                // them and is priced with the added tones.
                hasThird = chordHasInterval ({ 3, 4 });
                hasFifth = chordHasInterval ({ 6, 7, 8 });
                hasSeventh = chordHasInterval ({ 10, 11 });
            }

            // Expects a pitch class in 0..11. Adding 12 keeps the difference from going negative:
            // root 7 and pc 2 give (2 - 7 + 12) % 12 = 7.
            int intervalOf (int pc) const { return (pc - r + 12) % 12; }

            bool isChordPc (int pc) const { return std::find (chordPcs.begin(), chordPcs.end(), pc) != chordPcs.end(); }

            bool chordHasInterval (std::initializer_list<int> intervals) const
            {
                for (auto pc : chordPcs)
                    for (auto i : intervals)
                        if (intervalOf (pc) == i)
                            return true;
                return false;
            }

            // Prices one complete shape; lower is better and good shapes often go below zero. It
            // reads only the chord data and the shape, never the search state, so a test can call
            // it directly on any six frets.
            int score (const Frets& shape) const
            {
                // U: the sounding notes ascending in u[0..n), muted strings sorted past them.
                std::array<int, 6> u {};
                int n = 0;
                for (size_t s = 0; s < 6; ++s)
                {
                    u[s] = shape[s] >= 0 ? tuning[s] + shape[s] : std::numeric_limits<int>::max();
                    n += shape[s] >= 0 ? 1 : 0;
                }
                std::sort (u.begin(), u.end());
                // Stops at n so that the equal placeholders of muted strings don't count as
                // repeats. Fret 8 on the lowest string and fret 3 on the next are both 48, so that
                // pair is rejected.
                for (int i = 1; i < n; ++i)
                    if (u[(size_t) i] == u[(size_t) i - 1])
                        return rejected;

                // Open strings need no finger, so only frets from 1 up count towards the span.
                // With nothing fretted, both ends stay 0 and so does the span.
                int lowestFret = 0, highestFret = 0;
                bool anyFretted = false;
                for (auto f : shape)
                    if (f >= 1)
                    {
                        lowestFret = anyFretted ? std::min (lowestFret, f) : f;
                        highestFret = anyFretted ? std::max (highestFret, f) : f;
                        anyFretted = true;
                    }
                const int span = highestFret - lowestFret;

                // Testing n == 0 on its own keeps the later reads of u[0] and firstString and the
                // division by n valid even if minNotes were 0.
                if (n == 0 || n < minNotes || span > 5)
                    return rejected;

                std::array<int, 12> countOfPc {};
                for (int k = 0; k < n; ++k)
                    ++countOfPc[(size_t) pcOf (u[(size_t) k])];

                // Asks what the shape sounds, whereas chordHasInterval asks what the chord
                // contains; the missing-tone costs need both answers.
                auto soundsInterval = [&] (std::initializer_list<int> intervals)
                {
                    for (auto i : intervals)
                        if (countOfPc[(size_t) ((r + i) % 12)] > 0)
                            return true;
                    return false;
                };

                int firstString = -1, lastString = -1;
                for (int s = 0; s < 6; ++s)
                    if (shape[(size_t) s] >= 0)
                    {
                        if (firstString < 0)
                            firstString = s;
                        lastString = s;
                    }

                int score = 0;

                // Only muted strings between the outermost sounding ones cost anything; those at
                // either edge are free.
                for (int s = firstString + 1; s < lastString; ++s)
                    if (shape[(size_t) s] < 0)
                        score += 14;

                // Each fret of span costs 12, and the fifth adds 24 more: span 4 costs 48, span 5
                // costs 60 + 24 = 84.
                score += 12 * span;
                if (span > 4)
                    score += 24 * (span - 4);

                score += 2 * lowestFret;

                // There are only six strings, so this always comes to 22 * 6 - 110 = 22.
                if (n >= 6)
                    score += 22 * n - 110;

                if (n <= 2 && chordPcs.size() >= 3)
                    score += 30;

                if (hasRoot && ! soundsInterval ({ 0 }))
                    score += 45;
                if (hasThird && ! soundsInterval ({ 3, 4 }))
                    score += 55;
                if (hasSeventh && ! soundsInterval ({ 10, 11 }))
                    score += 28;
                // A missing fifth is cheap while the chord has a third, and dearer in a chord such
                // as C5 that has none.
                if (hasFifth && ! soundsInterval ({ 6, 7, 8 }))
                    score += hasThird ? 8 : 18;

                // Added tones at 1, 2, 5 or 9 semitones above the root cost 10 each when left out,
                // far less than a root or third, so large chords shed these first.
                for (auto pc : chordPcs)
                {
                    const int i = intervalOf (pc);
                    if (countOfPc[(size_t) pc] == 0 && (i == 1 || i == 2 || i == 5 || i == 9))
                        score += 10;
                }

                // Each extra copy is charged by its role: 2 for the root, 5 for a fifth, 14 for
                // anything else. Three roots and two fifths cost 4 + 5 = 9.
                for (int pc = 0; pc < 12; ++pc)
                {
                    const int c = countOfPc[(size_t) pc];
                    if (c >= 2)
                    {
                        const int i = intervalOf (pc);
                        if (i == 6 || i == 7 || i == 8)
                            score += 5 * (c - 1);
                        else if (i == 0)
                            score += 2 * (c - 1);
                        else
                            score += 14 * (c - 1);
                    }
                }

                // Compares the lowest note, not the lowest string. A shape with no root at all
                // gets neither the bonus nor the 8, having already paid 45 above.
                if (pcOf (u[0]) == r)
                    score -= 14;
                else if (soundsInterval ({ 0 }))
                    score += 8;

                // The lowest sounding string need not hold the lowest note: fret 8 on string 0 is
                // 48, while open string 1 is 45. This bonus is therefore separate from the one for
                // a root in the bass.
                if (firstString <= 2 && pcOf (tuning[(size_t) firstString] + shape[(size_t) firstString]) == r)
                    score -= 8;

                // An all-open shape has lowestFret 0 and gets the bonus too.
                const bool anyOpen = std::find (shape.begin(), shape.end(), 0) != shape.end();
                if (anyOpen && lowestFret < 4)
                    score -= 4;

                // Comes on top of the 2 per fret above and starts at 6 for fret 8, then grows by 6
                // per fret: 12 at fret 9.
                if (lowestFret >= 8)
                    score += 6 * lowestFret - 42;

                // With a previous voicing, closeness to it replaces the pull towards 55. The front
                // note is taken as its lowest, so the vector must be in ascending order.
                if (previous != nullptr && ! previous->empty())
                {
                    for (int k = 0; k < n; ++k)
                        score += 2 * VoicingModelTestChords::nearestDistance (u[(size_t) k], *previous);
                    score += std::abs (u[0] - previous->front());
                }
                else
                {
                    double mean = 0.0;
                    for (int k = 0; k < n; ++k)
                        mean += u[(size_t) k];
                    mean /= (double) n;
                    // The cast drops the fraction, and the exact match depends on it: a mean of
                    // 55.8 costs 0 and 51.67 costs 3.
                    score += (int) std::abs (mean - 55.0);
                }

                return score;
            }

            // Decides strings s to 5 depth first, leaving sounding as it found it on return. Start
            // it once, at string 0, on a fresh Model, because the best result carries over.
            void search (int s)
            {
                if (s == 6)
                {
                    const int candidate = score (frets);
                    // Must stay strictly less: with <= the last of several equal shapes would win
                    // instead of the first.
                    if (candidate < bestScore)
                    {
                        bestScore = candidate;
                        bestFrets = frets;
                    }
                    return;
                }

                for (const auto& choice : choices[(size_t) s])
                {
                    frets[(size_t) s] = choice.fret;
                    const bool sounds = choice.fret >= 0;
                    // Skips a note that an earlier string already sounds; score would reject the
                    // finished shape anyway.
                    if (sounds && std::find (sounding.begin(), sounding.end(), choice.note) != sounding.end())
                        continue;
                    if (sounds)
                        sounding.push_back (choice.note);

                    bool anyFretted = false;
                    int lo = 0, hi = 0;
                    // Reads only strings 0 to s, since later entries aren't decided yet.
                    for (size_t t = 0; t <= (size_t) s; ++t)
                        if (frets[t] >= 1)
                        {
                            lo = anyFretted ? std::min (lo, frets[t]) : frets[t];
                            hi = anyFretted ? std::max (hi, frets[t]) : frets[t];
                            anyFretted = true;
                        }

                    // Cuts only what score would reject. 5 - s strings are left, so with three
                    // notes needed and none sounding after string 3, 0 + 2 is too few; and the
                    // span can only grow as strings are added.
                    if ((int) sounding.size() + (5 - s) >= minNotes && hi - lo <= 5)
                        search (s + 1);

                    if (sounds)
                        sounding.pop_back();
                    frets[(size_t) s] = -1;
                }
            }
        };

        // Sorting is needed because string order isn't always pitch order, as when an open string
        // sounds below a fretted lower one.
        std::vector<int> notesOf (const Frets& shape)
        {
            std::vector<int> notes;
            for (size_t s = 0; s < 6; ++s)
                if (shape[s] >= 0)
                    notes.push_back (tuning[s] + shape[s]);
            std::sort (notes.begin(), notes.end());
            notes.erase (std::unique (notes.begin(), notes.end()), notes.end());
            return notes;
        }

        // Takes the same arguments as choosePlayableGuitarVoicing, so the tests can run both side
        // by side. An empty chord skips the search and goes straight to the fold.
        std::vector<int> choose (const std::vector<int>& chordNotes, int rootNote, const std::vector<int>* previous)
        {
            if (! chordNotes.empty())
            {
                Model model (chordNotes, rootNote, previous);
                model.search (0);

                if (model.bestScore != rejected)
                    return notesOf (model.bestFrets);
            }

            // The fold works in place, so it gets a copy and the caller's chord stays untouched.
            auto notes = chordNotes;
            Voicings::Rules::foldIntoRegister (notes, 40, 77, 6);
            return notes;
        }
    }

    // The root comes first in each chord, since the tests pass front() as the root note.
    const Notes cMajorTriad { 48, 52, 55 }, gMajor { 55, 59, 62 }, eMajor { 52, 56, 59 }, g7 { 55, 59, 62, 65 };
    const Notes cPower { 48, 55 }, cMinor13Add11 { 48, 51, 55, 58, 62, 65, 69 };
    const Notes gShapePrevious { 43, 47, 50, 55, 59, 67 }, farPrevious { 100 }, emptyPrevious;

    // Looks for a neighbour pair where the left note is greater or equal; finding none means
    // strictly ascending. An empty voicing passes.
    bool isAscendingWithoutDuplicates (const Notes& notes)
    {
        return std::adjacent_find (notes.begin(), notes.end(), std::greater_equal<int>()) == notes.end();
    }
}

TEST (GuitarVoicing, ReferenceScoresMatchHandWorkedShapes)
{
    const struct
    {
        const char* what;
        const Notes& chord;
        Reference::Frets frets;
        const Notes* previous;
        // Written as a sum of the separate costs and bonuses, so a failing case can be traced to a
        // single term of score.
        int expected;
    } cases[] = {
        // C 48, E 52, G 55, C 60, E 64: span 2 -> 24, lowest fret 1 -> 2, doubled root 2, doubled
        // third 14, root in the bass -14, root on the A string -8, open strings -4, mean 55.8 -> 0.
        { "open C", cMajorTriad, { -1, 3, 2, 0, 1, 0 }, nullptr, 24 + 2 + 2 + 14 - 14 - 8 - 4 + 0 },
        // C 48, E 52, G 55: span 1 -> 12, lowest fret 2 -> 4, -14 -8 -4, mean 51.67 -> 3.
        { "three-string C", cMajorTriad, { -1, 3, 2, 0, -1, -1 }, nullptr, 12 + 4 - 14 - 8 - 4 + 3 },
        // Against 43 47 50 55 59 67: nearest 1, 2, 0 -> 6, lowest notes 48 and 43 -> 5.
        { "three-string C after G", cMajorTriad, { -1, 3, 2, 0, -1, -1 }, &gShapePrevious, 12 + 4 - 14 - 8 - 4 + 6 + 5 },
        // G 43, D 50, G 55, B 59, G 67: muted A string 14, span 0, lowest fret 3 -> 6, root three
        // times 4, -14 -8 -4, mean 54.8 -> 0.
        { "G with a muted inner string", gMajor, { 3, -1, 0, 0, 0, 3 }, nullptr, 14 + 6 + 4 - 14 - 8 - 4 },
        // G 43, B 47, D 50 ties with the shape above: span 1 -> 12, 4, -14 -8 -4, mean 46.67 -> 8.
        { "G on the low strings", gMajor, { 3, 2, 0, -1, -1, -1 }, nullptr, 12 + 4 - 14 - 8 - 4 + 8 },
        // E B E G# B E: span 1 -> 12, 2, six notes 22, root three times 4, fifth twice 5,
        // -14 -8 -4, mean 53 -> 2.
        { "open E, six strings", eMajor, { 0, 2, 2, 1, 0, 0 }, nullptr, 12 + 2 + 22 + 4 + 5 - 14 - 8 - 4 + 2 },
        // E 40, C 48, G 55: muted D string 14, lowest fret 3 -> 6, root above a third in the
        // bass 8, open strings -4, mean 47.67 -> 7.
        { "C over its third", cMajorTriad, { 0, 3, -1, 0, -1, -1 }, nullptr, 14 + 6 + 8 - 4 + 7 },
        // E 40, G 55, E 64: root missing 45, two muted inner strings 28, lowest fret 5 -> 10
        // (too high for the open-string bonus), doubled third 14, mean 53 -> 2.
        { "C without its root", cMajorTriad, { 0, -1, -1, 0, 5, -1 }, nullptr, 45 + 28 + 10 + 14 + 2 },
        // C 60, E 64, G 67: span 2 -> 24, lowest fret 8 -> 16 plus 6, -14 -8, mean 63.67 -> 8.
        { "C high up the neck", cMajorTriad, { -1, -1, 10, 9, 8, -1 }, nullptr, 24 + 16 + 6 - 14 - 8 + 8 },
        // E 64, G 67, C 72 against 100: span 1 -> 12, 16 + 6, root above the bass 8; nearest
        // 36, 33, 28 -> 194, lowest notes 64 and 100 -> 36.
        { "C far below the previous voicing", cMajorTriad, { -1, -1, -1, 9, 8, 8 }, &farPrevious, 12 + 16 + 6 + 8 + 194 + 36 },
        // G 43, B 47, D 50, G 55, B 59, G 67 on G7: seventh missing 28, six notes 22, root three
        // times 4, doubled third 14, span 1 -> 12, 4, -14 -8 -4, mean 53.5 -> 1.
        { "G7 without its seventh", g7, { 3, 2, 0, 0, 0, 3 }, nullptr, 28 + 22 + 4 + 14 + 12 + 4 - 14 - 8 - 4 + 1 },
        // C 48, C 60 on C5: fifth missing without a third 18, two muted inner strings 28, span 2
        // -> 24, 2, doubled root 2, -14 -8, mean 54 -> 1; no thin-shape cost for a two-tone chord.
        { "power chord of two roots", cPower, { -1, 3, -1, -1, 1, -1 }, nullptr, 18 + 28 + 24 + 2 + 2 - 14 - 8 + 1 },
        // C 48, D 50, Bb 58, Eb 63, G 67 on Cm13add11: F and A missing 20, span 1 -> 12, 6,
        // -14 -8 -4, mean 57.2 -> 2.
        { "seven-tone chord", cMinor13Add11, { -1, 3, 0, 3, 4, 3 }, nullptr, 20 + 12 + 6 - 14 - 8 - 4 + 2 },
        { "empty previous counts as none", cMajorTriad, { -1, 3, 2, 0, -1, -1 }, &emptyPrevious, 12 + 4 - 14 - 8 - 4 + 3 },
        { "span of six", cMajorTriad, { -1, 7, 5, -1, 1, -1 }, nullptr, Reference::rejected },
        { "repeated note", cMajorTriad, { 8, 3, 2, -1, -1, -1 }, nullptr, Reference::rejected },
        { "too few notes", cMajorTriad, { -1, 3, 2, -1, -1, -1 }, nullptr, Reference::rejected },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Reference::Model (c.chord, c.chord.front(), c.previous).score (c.frets), c.expected) << c.what;
}

TEST (GuitarVoicing, MatchesReferenceForEveryQuality)
{
    // Only pitch classes reach the guitar model, so the octave must not matter; the sweep still
    // moves through octaves 1..6 to show that. Each quality meets every kind of previous voicing.
    const Notes middle { 52, 55, 60, 64 }, high { 67, 71, 74, 77, 81 };
    // Holds the voicing of the chord before, so that some chords follow a real result of the
    // chooser.
    Notes chained;

    const auto chords = VoicingModelTestChords::everyQuality ({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, { 3 });

    for (size_t i = 0; i < chords.size(); ++i)
    {
        // Runs through -24 to +36 semitones. Its cycle of 6 and the cycle of 7 previous voicings
        // share no factor, so all 42 pairings occur within any 42 consecutive chords.
        const auto octaveShift = 12 * ((int) (i % 6) - 2);
        auto notes = chords[i].notes;

        for (auto& note : notes)
            note += octaveShift;

        const auto rootNote = chords[i].rootNote + octaveShift;
        const Notes* const kinds[] = { nullptr, &emptyPrevious, &gShapePrevious, &middle, &high, &farPrevious, &chained };
        const auto* previous = kinds[i % std::size (kinds)];

        const auto voicing = Voicings::choosePlayableGuitarVoicing (notes, rootNote, previous);
        const auto what = chords[i].name + " shifted " + std::to_string (octaveShift) + " after "
                          + (previous == nullptr ? std::string ("nothing") : ::testing::PrintToString (*previous));

        EXPECT_EQ (voicing, Reference::choose (notes, rootNote, previous)) << what;

        const auto chordPcs = Voicings::uniquePitchClassesForNotes (notes);
        EXPECT_TRUE (isAscendingWithoutDuplicates (voicing)) << what;
        EXPECT_GE (voicing.size(), std::min (chordPcs.size(), (size_t) 3)) << what;
        EXPECT_LE (voicing.size(), 6u) << what;

        for (const auto note : voicing)
        {
            // 40 is the lowest open string and 76 is fret 12 on the highest. A result from the
            // fold would meet the same limits.
            EXPECT_TRUE (note >= 40 && note <= 76) << what;
            EXPECT_NE (std::find (chordPcs.begin(), chordPcs.end(), Voicings::Rules::pitchClassOf (note)), chordPcs.end()) << what;
        }

        // Must come last: previous may point at chained, and both choosers have to see its old
        // content.
        chained = voicing;
    }
}

TEST (GuitarVoicing, MatchesReferenceForRandomChords)
{
    // Both choosers are passed as plain function pointers, so their signatures must stay
    // interchangeable.
    VoicingModelTestChords::expectSameVoicingsForRandomChords (&Voicings::choosePlayableGuitarVoicing, &Reference::choose, 100,
                                                               [] (const VoicingModelTestChords::Chord&) { return std::pair { 30, 90 }; });
}

TEST (GuitarVoicing, ChoosesHandCheckedShapes)
{
    const struct
    {
        const char* what;
        Notes chord;
        const Notes* previous;
        // Ascending notes rather than frets. For the lone root, 48 at fret 3 of the A string
        // scores 6 - 14 - 8 + 7 = -9 and beats 60 at fret 1 of the B string, 2 - 14 + 5 = -7.
        Notes expected;
    } cases[] = {
        // x 3 2 0 x x scores -7; the full open C shape scores 16.
        { "C major", cMajorTriad, nullptr, { 48, 52, 55 } },
        { "C major an octave up", { 60, 64, 67 }, nullptr, { 48, 52, 55 } },
        { "C major with an empty previous voicing", cMajorTriad, &emptyPrevious, { 48, 52, 55 } },
        { "C major after a G shape", cMajorTriad, &gShapePrevious, { 48, 52, 55 } },
        { "C major far below the previous voicing", cMajorTriad, &farPrevious, { 64, 67, 72 } },
        // Three shapes score -2; 3 x 0 0 0 3 comes first because a muted string is tried before
        // any fret.
        { "G major, first of three equal shapes", gMajor, nullptr, { 43, 50, 55, 59, 67 } },
        { "E major", eMajor, nullptr, { 52, 56, 59 } },
        { "A minor", { 57, 60, 64 }, nullptr, { 45, 52, 57, 60 } },
        { "G7: 3 2 3 0 3 x", g7, nullptr, { 43, 47, 53, 55, 62 } },
        { "C5: root and fifth", cPower, nullptr, { 48, 55 } },
        { "Cm13add11 leaves out two colours", cMinor13Add11, nullptr, { 48, 50, 58, 63, 67 } },
        { "a lone root takes the A string", { 48 }, nullptr, { 48 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Voicings::choosePlayableGuitarVoicing (c.chord, c.chord.front(), c.previous), c.expected) << c.what;
}

TEST (GuitarVoicing, FoldsIntoTheGuitarRangeWhenNoShapeQualifies)
{
    // Every chord tone can be fretted on two strings within frets 0..5, so a chord with notes
    // always finds a shape and only the fold itself can show the fallback.
    const struct
    {
        const char* what;
        Notes notes;
        // The lowest note is allowed but the ceiling is not: with 40 and 77, a 76 stays while 77
        // drops an octave to 65.
        int lowest, ceiling;
        // Surplus notes go from the middle, keeping the outer ones: 52 55 58 60 cut to three loses
        // 58.
        size_t maxNotes;
        Notes expected;
    } cases[] = {
        { "high triad folds down", { 84, 88, 91 }, 40, 77, 6, { 67, 72, 76 } },
        { "low notes fold up, duplicates merge", { 16, 28, 40, 76, 77 }, 40, 77, 6, { 40, 65, 76 } },
        { "middle notes go first", { 40, 41, 42, 43, 44, 45, 46, 47 }, 40, 77, 6, { 40, 41, 42, 45, 46, 47 } },
        { "bass register keeps three", { 60, 64, 67, 70 }, 28, 61, 3, { 52, 55, 60 } },
        { "nothing to fold", {}, 40, 77, 6, {} },
    };

    for (const auto& c : cases)
    {
        auto notes = c.notes;
        Voicings::Rules::foldIntoRegister (notes, c.lowest, c.ceiling, c.maxNotes);
        EXPECT_EQ (notes, c.expected) << c.what;
    }

    // With no chord tones there is nothing to fret or fold, so the result is empty even though a
    // root is given.
    EXPECT_TRUE (Voicings::choosePlayableGuitarVoicing ({}, 48, nullptr).empty());
}
