/*
 * Places Bass and Body chords by generating octave variants of the folded chord, giving each a
 * cost and keeping the cheapest. Bass chords, and Body chords of five or more notes that are not
 * Bassist, shift as one block; other Body chords try octave choices note by note. Costs grow with
 * distance from the folded chord, from the previous chord and from the target. The cost code reads
 * the front and back of a list as its lowest and highest note, so candidates must be ascending and
 * non-empty.
 */
#include "LayerVoiceLeading.h"
#include "NoteListMaths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SectionCompiler
{
    namespace
    {
        using namespace NoteListMaths;

        constexpr auto noCost = std::numeric_limits<double>::max();

        /** The chord a layer leads from; absent for the first chord. */
        struct PreviousChord
        {
            // The outer notes are searched for, so the list need not be ascending. For an empty
            // chord the mean, lowest and highest stay 0 and say nothing, so readers check present
            // first.
            explicit PreviousChord (const std::vector<int>& notes)
                : present (! notes.empty())
                , mean (meanOf (notes))
            {
                if (present)
                {
                    const auto [lowestNote, highestNote] = std::minmax_element (notes.begin(), notes.end());
                    lowest = *lowestNote;
                    highest = *highestNote;
                }
            }

            /** How far the outer voices of an ascending candidate move from this chord's. */
            int lowMotion (const std::vector<int>& sortedCandidate) const { return std::abs (sortedCandidate.front() - lowest); }
            int highMotion (const std::vector<int>& sortedCandidate) const { return std::abs (sortedCandidate.back() - highest); }

            bool present;
            double mean;
            int lowest = 0, highest = 0;
        };

        /** The weights that make a Bassist Body spread wide and a Smooth Body stay close. */
        struct BodyShape
        {
            explicit BodyShape (InversionType voicing)
            {
                if (voicing == InversionType::bassist)
                {
                    maxSpread = 26;
                    centreWeight = 1.5;
                    aloneWeight = 0.25;
                    lowLimit = 8;
                    highLimit = 10;
                }
            }

            // Semitones of spread that cost nothing extra; scoreBodyCombination charges 5 for each
            // one beyond.
            int maxSpread = 14;
            double centreWeight = 6.0;
            // Added to centreWeight when there is no previous chord: 6.75 in all for each semitone
            // the mean drifts, or 1.75 for a Bassist.
            double aloneWeight = 0.75;
            // Outer notes that move no further than these limits, in semitones, pay only the basic
            // rate.
            int lowLimit = 5;
            int highLimit = 6;
        };

        /** A bass player's ideal reach between lowest and highest Body note is about a tenth. */
        int bassistSpanPenalty (int span, int nearWeight, int narrowWeight, int wideWeight)
        {
            // With weights 2, 10, 6 a span of 10 costs 12 + 20 = 32 and a span of 21 costs 10 + 12
            // = 22, while 16 is free.
            return nearWeight * std::abs (span - 16) + narrowWeight * std::max (0, 12 - span) + wideWeight * std::max (0, span - 19);
        }

        // Only neighbours in the ascending list count, so 60, 61, 63 costs 14 + 6 = 20.
        int neighbourClashPenalty (const std::vector<int>& sortedNotes)
        {
            int penalty = 0;

            for (size_t i = 1; i < sortedNotes.size(); ++i)
            {
                const auto gap = sortedNotes[i] - sortedNotes[i - 1];
                penalty += gap == 1 ? 14 : (gap == 2 ? 6 : 0);
            }

            return penalty;
        }

        // What stays fixed while the candidates for one chord are compared. The two lists are held
        // by reference and must outlive the context. voiceLeadBodyNotes fills the fields by
        // position, so their order matters.
        struct BodyContext
        {
            const std::vector<int>& base;
            const std::vector<int>& previousNotes;
            PreviousChord previous;
            InversionType voicing;
            int target;
            BodyShape shape;
            double baseMean;

            bool smoothPrevious() const { return voicing == InversionType::smooth && previous.present; }

            double finalCost (const std::vector<int>& candidate, double mean, double distance) const
            {
                // For a Smooth voicing with a previous chord the continuity score leads and the
                // distance counts only a fifth. Shared notes take 48 off each, so the cost can be
                // negative.
                const auto continuity = smoothPrevious() ? scoreSmoothLaneContinuity (candidate, previousNotes, TopNote::ignored) + 0.2 * distance
                                                         : distance;
                return continuity + (target >= 0 ? 3.0 * std::abs (mean - target) : 0.0);
            }
        };

        /** Five or more Body notes move together, by whole octaves. */
        std::vector<int> leadBodyCluster (const BodyContext& context, int windowLow, int windowSpan)
        {
            auto result = context.base;
            auto best = noCost;

            for (int k = -2; k <= 2; ++k)
            {
                const auto candidate = shiftNoteClusterByOctaves (context.base, k, windowLow, windowSpan);

                if (candidate.empty())
                    continue;

                const auto mean = meanOf (candidate);
                // All notes move alike, so the mean moves 12 for each octave and a shift of one
                // octave costs 0.5 + 30 = 30.5 here.
                auto distance = 0.5 * std::abs (k) + 2.5 * std::abs (mean - context.baseMean);

                if (context.previous.present)
                    distance += 2.5 * std::abs (mean - context.previous.mean);

                const auto cost = context.finalCost (candidate, mean, distance);

                // Since k rises from -2, the strict comparison keeps the lower octave on a tie.
                if (cost < best)
                {
                    best = cost;
                    result = candidate;
                }
            }

            return result;
        }

        /** Too many combinations for a Bassist: try lifting one note at a time towards a tenth. */
        std::vector<int> spreadBassistBodyByOneNote (const std::vector<int>& base, int windowLow, int windowSpan)
        {
            auto result = base;
            auto best = noCost;

            for (size_t i = 0; i < base.size(); ++i)
            {
                auto trial = base;
                trial[i] += 12;
                trial = uniqueSortedNoteList (std::move (trial));

                const auto inside = std::all_of (trial.begin(), trial.end(), [&] (int note)
                                                 { return isInsideWindow (note, windowLow, windowSpan); });

                // A lifted note that meets another note or passes 127 shortens the list, and the
                // chord would lose a note.
                if (trial.size() != base.size() || ! inside)
                    continue;

                const auto score = (double) bassistSpanPenalty (spanOf (trial), 1, 4, 3);

                // The unlifted base is not scored, so the first lift that fits replaces it
                // whatever its span; later lifts must then be better.
                if (score < best)
                {
                    best = score;
                    result = std::move (trial);
                }
            }

            return result;
        }

        double scoreBodyCombination (const BodyContext& context, const std::vector<int>& sorted)
        {
            const auto& shape = context.shape;
            const auto mean = meanOf (sorted);
            const auto lowest = sorted.front();
            const auto highest = sorted.back();
            const auto span = highest - lowest;

            // Reaching below the base costs 1.5 a semitone and reaching above it only 0.3, so
            // upward spread is the cheaper of the two.
            auto distance = 1.5 * std::max (0, context.base.front() - lowest)
                            + 0.3 * std::max (0, highest - context.base.back())
                            + 5.0 * std::max (0, span - shape.maxSpread)
                            + shape.centreWeight * std::abs (mean - context.baseMean);

            if (context.previous.present)
            {
                const auto lowMotion = context.previous.lowMotion (sorted);
                const auto highMotion = context.previous.highMotion (sorted);
                // For a Smooth voicing, a lowest note that moves 7 costs 7 + 5 * (7 - 5) = 17.
                distance += 2.0 * std::abs (mean - context.previous.mean) + lowMotion + 1.1 * highMotion
                            + 5.0 * std::max (0, lowMotion - shape.lowLimit) + 5.5 * std::max (0, highMotion - shape.highLimit);
            }
            else
            {
                distance += shape.aloneWeight * std::abs (mean - context.baseMean);
            }

            distance += neighbourClashPenalty (sorted);

            if (context.voicing == InversionType::bassist)
                distance += bassistSpanPenalty (span, 2, 10, 6);

            return context.finalCost (sorted, mean, distance);
        }

        /** Up to four notes (any number for a Bassist) choose their octaves one by one. */
        std::vector<int> leadBodyByEnumeration (const BodyContext& context, int windowLow, int windowSpan)
        {
            constexpr size_t maxCombinations = 4096;
            const auto& base = context.base;
            std::vector<std::vector<int>> options (base.size());
            size_t combinations = 1;

            for (size_t i = 0; i < base.size(); ++i)
            {
                for (const auto shift : { -24, -12, 0, 12, 24 })
                {
                    const auto note = base[i] + shift;

                    if (isMidiNote (note) && isInsideWindow (note, windowLow, windowSpan))
                        options[i].push_back (note);
                }

                // One note without an octave inside the window rules out every combination, so the
                // folded chord is returned as it is.
                if (options[i].empty())
                    return base;

                // Clamping to one past the limit after each note keeps the product from
                // overflowing, however many notes there are.
                combinations = std::min (combinations * options[i].size(), maxCombinations + 1);
            }

            // Each note has at most five options, so it takes at least six notes to get here: five
            // give at most 3125 combinations.
            if (combinations > maxCombinations)
                return context.voicing == InversionType::bassist ? spreadBassistBodyByOneNote (base, windowLow, windowSpan) : base;

            auto result = base;
            auto best = noCost;
            std::vector<size_t> choice (base.size(), 0);
            std::vector<int> sorted (base.size());

            for (;;)
            {
                for (size_t i = 0; i < base.size(); ++i)
                    sorted[i] = options[i][choice[i]];

                std::sort (sorted.begin(), sorted.end());

                // A choice that puts two notes on one pitch would lose a note. If no choice is
                // free of this, base is returned.
                if (std::adjacent_find (sorted.begin(), sorted.end()) == sorted.end())
                {
                    const auto cost = scoreBodyCombination (context, sorted);

                    if (cost < best)
                    {
                        best = cost;
                        result = sorted;
                    }
                }

                // The last note's option changes fastest.
                auto position = base.size();

                // Counts like an odometer: an option index that reaches its end goes back to 0 and
                // carries to the note before. With 2 and 3 options, (0, 2) is followed by (1, 0).
                // The position reaches 0 only when the first note wraps too, which means all
                // combinations have been tried.
                while (position > 0 && ++choice[position - 1] == options[position - 1].size())
                    choice[--position] = 0;

                if (position == 0)
                    break;
            }

            return result;
        }
    }

    std::vector<int> voiceLeadBassNotes (const std::vector<int>& notes, const std::vector<int>& previous, int target, int windowLow)
    {
        if (notes.empty())
            return {};

        const auto base = rebaseNotesToOctaveWindow (notes, windowLow);

        if (base.empty())
            return {};

        const auto baseMean = meanOf (base);
        const PreviousChord previousChord (previous);
        auto result = base;
        auto best = noCost;

        for (int k = -2; k <= 2; ++k)
        {
            // With windowLow at 0 or above, the window of 12 has room only for k = 0; below 0 the
            // shifts are bounded by 0..127 alone.
            const auto candidate = shiftNoteClusterByOctaves (base, k, windowLow, 12);

            if (candidate.empty())
                continue;

            const auto mean = meanOf (candidate);
            const auto spread = candidate.back() - candidate.front();
            auto cost = 3.5 * std::abs (mean - baseMean);

            if (spread >= 9)
                cost += 5.0 * (spread - 8);

            if (previousChord.present)
            {
                const auto lowMotion = previousChord.lowMotion (candidate);
                const auto highMotion = previousChord.highMotion (candidate);
                cost += 2.0 * std::abs (mean - previousChord.mean) + 1.25 * lowMotion + 0.9 * highMotion;

                // The excess is charged on top of the basic rate: a lowest note that moves 7 costs
                // 8.75 + 10 = 18.75.
                if (lowMotion > 5)
                    cost += 5.0 * (lowMotion - 5);

                if (highMotion > 6)
                    cost += 5.5 * (highMotion - 6);
            }
            else
            {
                cost += 0.75 * std::abs (mean - baseMean);
            }

            cost += 0.5 * std::abs (k);

            if (target >= 0)
                cost += 4.0 * std::abs (mean - target);

            if (cost < best)
            {
                best = cost;
                result = candidate;
            }
        }

        return result;
    }

    std::vector<int> voiceLeadBodyNotes (const std::vector<int>& notes,
                                         const std::vector<int>& previous,
                                         InversionType voicing,
                                         int target,
                                         int windowLow,
                                         int windowSpan)
    {
        if (notes.empty())
            return {};

        const auto base = rebaseNotesToOctaveWindow (notes, windowLow);

        if (base.empty())
            return {};

        const BodyContext context { base, previous, PreviousChord (previous), voicing, target, BodyShape (voicing), meanOf (base) };

        // A Bassist chord of any size goes on to the enumeration, which has its own limit on
        // combinations.
        if (voicing != InversionType::bassist && base.size() >= 5)
            return leadBodyCluster (context, windowLow, windowSpan);

        return leadBodyByEnumeration (context, windowLow, windowSpan);
    }
}
