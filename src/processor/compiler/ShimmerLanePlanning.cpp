/*
 * Chooses an octave placement for the Shimmer notes of a row of chords, so that placement scores
 * and chord-to-chord transition costs add up to the smallest total. planShimmerLanePath asks
 * generateShimmerLaneCandidates for each chord's placements, which CandidateCollector filters and
 * scoreShimmerLaneCandidate rates. A forward pass then adds transitionCost between neighbouring
 * chords and notes the best predecessor of each placement; a backward pass reads the path out.
 * Nothing is kept between calls, and the note lists must be ascending throughout.
 */
#include "ShimmerLanePlanning.h"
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

        // Bounds the path search: two neighbouring chords need at most 64 * 64 = 4096 transition
        // costs. The collector may hold more than this until finish() cuts the list.
        constexpr size_t maxCandidatesPerChord = 64;

        bool isInsideLaneWindow (int note, int windowLow, int windowSpan)
        {
            return isInsideWindow (note, windowLow, windowSpan < 2 ? 1 : windowSpan);
        }

        bool candidateComesFirst (const ShimmerLaneCandidate& a, const ShimmerLaneCandidate& b)
        {
            if (a.score != b.score)
                return a.score < b.score;

            // Collected note lists differ from each other, so this tie-break gives a fixed order
            // even though std::sort is not stable. Equal scores would otherwise let the chosen
            // line depend on the sort's internals.
            return a.notes < b.notes;
        }

        /** Gathers one chord's candidates, turning away those the line cannot use. */
        class CandidateCollector
        {
        public:
            CandidateCollector (const std::vector<int>& baseToUse, InversionType typeToUse, int targetToUse, int low, int span)
                : base (baseToUse)
                , type (typeToUse)
                , target (targetToUse)
                , windowLow (low)
                , windowSpan (span)
            {
                candidates.reserve (maxCandidatesPerChord);
            }

            void offer (const std::vector<int>& notes)
            {
                // A placement has to keep one note per base note; a shorter list would silently
                // drop a voice.
                if (notes.size() != base.size())
                    return;

                if (windowLow >= 0 && std::any_of (notes.begin(), notes.end(), [this] (int note)
                                                   { return ! isInsideLaneWindow (note, windowLow, windowSpan); }))
                    return;

                // Neighbours a semitone apart (or doubled) smear a line meant to shimmer.
                for (size_t i = 1; i < notes.size(); ++i)
                    if (notes[i] - notes[i - 1] < 2)
                        return;

                // A placement already collected would take up one of the limited places without
                // giving the path search a new choice.
                if (std::any_of (candidates.begin(), candidates.end(), [&] (const ShimmerLaneCandidate& c)
                                 { return c.notes == notes; }))
                    return;

                candidates.push_back ({ notes, scoreShimmerLaneCandidate (notes, base, type, target) });
            }

            /** Offers every strictly ascending choice of one option per note, in lexicographic order. */
            void offerAscendingCombinations (const std::vector<std::vector<int>>& options)
            {
                std::vector<int> chosen;
                chosen.reserve (options.size());
                offerFrom (options, chosen);
            }

            std::vector<ShimmerLaneCandidate> finish()
            {
                // When each offer was refused, the base itself stands in, unfiltered. For example
                // 71 and 72 in a window from 67 with span 12 have no other placement, and that one
                // fails the semitone rule. The path search relies on this entry, as it needs a
                // placement for each chord.
                if (candidates.empty())
                    candidates.push_back ({ base, scoreShimmerLaneCandidate (base, base, type, target) });

                // Sorting has to come before the cut, so that the 64 lowest scores survive and not
                // the first 64 offered.
                std::sort (candidates.begin(), candidates.end(), candidateComesFirst);

                if (candidates.size() > maxCandidatesPerChord)
                    candidates.resize (maxCandidatesPerChord);

                // Empties the collector, so this must be the last call on it. A member is not
                // moved from on return without the explicit std::move.
                return std::move (candidates);
            }

        private:
            // Depth-first search with chosen as its stack: each level picks the option for one
            // note, and the matching pop_back restores the list for the next option. Options {60,
            // 72} and {64, 76} offer 60 64, 60 76 and 72 76; 72 64 is skipped because it does not
            // ascend.
            void offerFrom (const std::vector<std::vector<int>>& options, std::vector<int>& chosen)
            {
                if (chosen.size() == options.size())
                {
                    offer (chosen);
                    return;
                }

                for (const auto option : options[chosen.size()])
                {
                    if (! chosen.empty() && option <= chosen.back())
                        continue;

                    chosen.push_back (option);
                    offerFrom (options, chosen);
                    chosen.pop_back();
                }
            }

            // Held by reference, so the base list must outlive the collector.
            const std::vector<int>& base;
            InversionType type;
            int target, windowLow, windowSpan;
            std::vector<ShimmerLaneCandidate> candidates;
        };

        /** What moving from one lane placement to the next costs: continuity plus the outer
            voices' leaps, with held notes and held pitch classes rewarded.
        */
        double transitionCost (const std::vector<int>& from, const std::vector<int>& to)
        {
            // A chord without Shimmer notes links to its neighbours at no cost, so the placements
            // on either side of it do not influence each other.
            if (from.empty() || to.empty())
                return 0.0;

            const auto lowMotion = std::abs (to.front() - from.front());
            const auto highMotion = std::abs (to.back() - from.back());
            const auto fromClasses = pitchClassMask (from);
            int held = 0;
            int heldInAnotherOctave = 0;

            // The binary search depends on from being ascending. A note counts once, either as
            // held at the same pitch or as held in another octave.
            for (const auto note : to)
            {
                if (std::binary_search (from.begin(), from.end(), note))
                    ++held;
                else if (hasPitchClass (fromClasses, note))
                    ++heldInAnotherOctave;
            }

            // An outer voice moving 12 semitones costs 6 for the motion and 8 * 7 = 56 for the
            // leap beyond 5. From 60 64 67 to 60 64 69 the two held notes give -48 and the top
            // voice's step adds 1, so these terms come to -47 before continuity. Totals may be
            // negative, which the chord-by-chord search handles.
            return scoreSmoothLaneContinuity (to, from, TopNote::compared)
                   + 0.5 * (lowMotion + highMotion)
                   + 8.0 * std::max (lowMotion - 5, 0)
                   + 8.0 * std::max (highMotion - 5, 0)
                   - 24.0 * held
                   - 8.0 * heldInAnotherOctave;
        }
    }

    double scoreShimmerLaneCandidate (const std::vector<int>& candidate,
                                      const std::vector<int>& reference,
                                      InversionType type,
                                      int targetNote)
    {
        if (candidate.empty())
            return 0.0;

        const auto mean = meanOf (candidate);
        auto score = 1.5 * std::abs (mean - meanOf (reference));

        // A negative target means there is none. The pull towards it is weaker than the pull
        // towards the reference, 0.35 against 1.5 per semitone of mean distance.
        if (targetNote >= 0)
            score += 0.35 * std::abs (mean - targetNote);

        if (candidate.size() < 2)
            return score;

        const auto span = spanOf (candidate);
        // Two notes alone sound wider than their interval.
        const auto effectiveSpan = candidate.size() == 2 ? span + 3 : span;

        // These two types pay for width here and again in the general terms below. Three notes
        // spanning 14 cost 16 + 16 = 32 here and 16 + 20 = 36 below.
        if (type == InversionType::smooth || type == InversionType::jazz)
        {
            score += 4.0 * std::max (effectiveSpan - 10, 0) + 8.0 * std::max (span - 12, 0);

            if (reference.size() >= 2)
            {
                const auto referenceSpan = spanOf (reference);

                // Being narrower than the reference earns 1.25 per semitone, so a score can drop
                // below zero. A reference with no span gives no measure to compare with.
                if (referenceSpan > 0)
                    score += 2.0 * std::max (span - referenceSpan, 0) - 1.25 * std::max (referenceSpan - span, 0);
            }
        }

        const auto widthWeight = (type == InversionType::pianist || type == InversionType::bassist) ? 2.0 : 4.0;
        score += widthWeight * std::max (effectiveSpan - 10, 0) + 10.0 * std::max (span - 12, 0);

        // Each pair of neighbours a whole tone apart adds 18. The collector refuses closer pairs,
        // so they reach this point only through the fallback to the base.
        for (size_t i = 1; i < candidate.size(); ++i)
            if (candidate[i] - candidate[i - 1] == 2)
                score += 18.0;

        return score;
    }

    std::vector<ShimmerLaneCandidate> generateShimmerLaneCandidates (const std::vector<int>& notes,
                                                                     InversionType type,
                                                                     int targetNote,
                                                                     int windowLow,
                                                                     int windowSpan)
    {
        const auto base = constrainNotesToVoicingWindow (notes, windowLow, windowSpan);

        // An empty lane still yields one entry, with no notes and score 0, so the planner finds a
        // placement for each chord.
        if (base.empty())
            return { ShimmerLaneCandidate {} };

        CandidateCollector collector (base, type, targetNote, windowLow, windowSpan);

        // Up to four notes may change octave independently, at most 7^4 = 2401 combinations before
        // the ascending rule. Larger chords move as one block, which keeps the number of offers
        // small.
        if (base.size() < 5)
        {
            std::vector<std::vector<int>> options (base.size());

            for (size_t i = 0; i < base.size(); ++i)
            {
                // Running from low to high leaves each option list ascending, and with it the
                // order of the combinations.
                for (int shift = -36; shift <= 36; shift += 12)
                {
                    const auto note = base[i] + shift;

                    if (isMidiNote (note) && isInsideLaneWindow (note, windowLow, windowSpan))
                        options[i].push_back (note);
                }

                // One note without a place in the window rules out a complete combination, so the
                // base is returned as the single placement.
                if (options[i].empty())
                    return { { base, scoreShimmerLaneCandidate (base, base, type, targetNote) } };
            }

            collector.offerAscendingCombinations (options);
        }
        else
        {
            collector.offer (base);

            for (const auto octaves : { -3, -2, -1, 1, 2, 3 })
            {
                const auto shifted = shiftNoteClusterByOctaves (base, octaves, windowLow, windowSpan);

                if (! shifted.empty())
                    collector.offer (shifted);
            }
        }

        return collector.finish();
    }

    std::vector<std::vector<int>> planShimmerLanePath (const std::vector<std::vector<int>>& lanes,
                                                       InversionType type,
                                                       int targetNote,
                                                       int windowLow,
                                                       int windowSpan)
    {
        // The code below reads candidates[0] and cost.back(), which need at least one lane.
        if (lanes.empty())
            return {};

        std::vector<std::vector<ShimmerLaneCandidate>> candidates;
        candidates.reserve (lanes.size());

        for (const auto& lane : lanes)
            candidates.push_back (generateShimmerLaneCandidates (lane, type, targetNote, windowLow, windowSpan));

        // Every chord has at least one candidate, so each cost below is finite.
        std::vector<std::vector<double>> cost (lanes.size());
        std::vector<std::vector<size_t>> predecessor (lanes.size());

        for (size_t i = 0; i < lanes.size(); ++i)
        {
            // Starting from infinity lets the first finite total always win, so each placement
            // after the first chord gets a real predecessor.
            cost[i].assign (candidates[i].size(), std::numeric_limits<double>::infinity());
            predecessor[i].assign (candidates[i].size(), 0);
        }

        for (size_t j = 0; j < candidates[0].size(); ++j)
            cost[0][j] = candidates[0][j].score;

        for (size_t i = 1; i < lanes.size(); ++i)
        {
            for (size_t j = 0; j < candidates[i].size(); ++j)
            {
                const auto& next = candidates[i][j];

                for (size_t p = 0; p < candidates[i - 1].size(); ++p)
                {
                    // A placement with a poorer score of its own can still win: with costs 2 and 5
                    // so far, transitions 10 and -20 and a next score of 1, the totals are 13 and
                    // -14.
                    const auto total = cost[i - 1][p] + transitionCost (candidates[i - 1][p].notes, next.notes) + next.score;

                    // The strict comparison keeps the earlier predecessor on a tie, which is the
                    // one with the better or equal score of its own.
                    if (total < cost[i][j])
                    {
                        cost[i][j] = total;
                        predecessor[i][j] = p;
                    }
                }
            }
        }

        const auto& lastCosts = cost.back();
        auto chosen = (size_t) std::distance (lastCosts.begin(), std::min_element (lastCosts.begin(), lastCosts.end()));
        std::vector<std::vector<int>> path (lanes.size());

        // Walks back from the cheapest end. The decrement sits in the condition because the index
        // is unsigned; the predecessor read at chord 0 is filler and goes unused.
        for (auto i = lanes.size(); i-- > 0;)
        {
            path[i] = candidates[i][chosen].notes;
            chosen = predecessor[i][chosen];
        }

        return path;
    }
}
