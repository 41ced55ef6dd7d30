/*
 * Replaces chords of a finished plan with up to three surprises: a secondary dominant, a tritone
 * substitute and a chromatic mediant. For each one switched on, Targets searches the plan for a
 * fitting position, rewrite changes that chord in place, and the position is marked as used. The
 * types run in a fixed order and each sees the changes made before it, so reordering them changes
 * the result.
 */
#include "MoodGeneratorInternals.h"

#include <cmath>
#include <functional>
#include <optional>

namespace
{
    using Plan = std::vector<PlannedChord>;

    // Looks for positions in the plan as it stands, through a reference, so earlier rewrites are
    // visible. used runs parallel to plan, which must not change size meanwhile. Position 0 is
    // never returned: each search starts at 1 or later.
    struct Targets
    {
        const Plan& plan;
        std::vector<bool> used;

        int size() const noexcept { return static_cast<int> (plan.size()); }

        // The used flag is needed as well as fromCadence, because rewrite clears fromCadence on
        // the chords it changes.
        bool isFree (int i) const { return ! used[(size_t) i] && ! plan[(size_t) i].fromCadence; }

        // Among positions first..last that pass the test, the one nearest to centre; the lowest
        // of equals.
        std::optional<int> nearest (int first, int last, double centre, const std::function<bool (int)>& test) const
        {
            std::optional<int> best;

            for (int i = first; i <= last; ++i)
                if (test (i) && (! best || std::abs (i - centre) < std::abs (*best - centre)))
                    best = i;

            return best;
        }

        // Widens the search in stages: a free chord near the middle, then the last chord as well,
        // then the first chord without a surprise, even one from a cadence or already marked as
        // used. With five chords the centre is 2.5, so 2 and 3 tie and 2 wins.
        std::optional<int> fallback() const
        {
            const auto n = size();
            const auto free = [this] (int i)
            { return isFree (i); };

            if (n >= 3)
                if (auto found = nearest (1, n - 2, n / 2.0, free))
                    return found;

            if (n >= 2)
                if (auto found = nearest (1, n - 1, n / 2.0, free))
                    return found;

            for (int i = 1; i < n; ++i)
                if (plan[(size_t) i].surprise == noSurprise)
                    return i;

            return {};
        }

        // The chord before a dominant becomes its dominant; else the end of the first segment.
        std::optional<int> secondaryDominant() const
        {
            const auto n = size();

            if (n < 3)
                return fallback();

            for (int i = n - 2; i >= 1; --i)
                if (isFree (i) && ! used[(size_t) i + 1] && plan[(size_t) i + 1].rootOffset == 7)
                    return i;

            // Only the last chord of the first segment is considered; if it isn't free, the choice
            // passes to fallback and not to the chord before it.
            for (int i = n - 2; i >= 1; --i)
                if (plan[(size_t) i].segment == 0)
                    return isFree (i) ? std::optional<int> (i) : fallback();

            return fallback();
        }

        // A chord that leads into the tonic, the loop's first chord included, slides down to it.
        std::optional<int> tritoneSubstitute() const
        {
            const auto n = size();

            if (n < 2)
                return {};

            for (int i = n - 1; i >= 1; --i)
            {
                // The modulo makes the chord after the last one the first, as the progression
                // loops.
                const auto& next = plan[(size_t) ((i + 1) % n)];

                // Tests for a surprise instead of calling isFree, so a cadence chord leading into
                // the tonic can be replaced.
                if (plan[(size_t) i].surprise == noSurprise && next.degree == 0 && next.surprise == noSurprise)
                    return i;
            }

            return fallback();
        }

        // The middle of the second segment, without its first and last chord.
        std::optional<int> chromaticMediant() const
        {
            const auto n = size();
            auto secondSegment = -1;

            for (int i = 0; i < n && secondSegment < 0; ++i)
                if (plan[(size_t) i].segment > 0)
                    secondSegment = i;

            // From here on there must be at least one chord between the segment's first and the
            // plan's last. With eight chords and a second segment from 4, positions 5 and 6 tie
            // around 5.5 and 5 is taken.
            if (secondSegment < 0 || secondSegment >= n - 2)
                return fallback();

            if (auto found = nearest (secondSegment + 1, n - 2, (n - 1 + secondSegment) / 2.0, [this] (int i)
                                      { return isFree (i); }))
                return found;

            return fallback();
        }
    };

    juce::String moodDominant (const AmbientMoodProfile& profile, Mood::RandomSource& random)
    {
        // A quality listed under several degrees enters once, so repetition in the profile doesn't
        // add entries to the draw.
        juce::StringArray found;

        for (const auto& [degree, qualities] : profile.qualitiesByDegree)
            for (const auto& quality : qualities)
                if (std::find (Mood::dominantQualities.begin(), Mood::dominantQualities.end(), quality) != Mood::dominantQualities.end())
                    found.addIfNotAlreadyThere (quality);

        if (found.isEmpty())
            return "7";

        return found[Mood::indexDraw (random, found.size())];
    }

    // Rewrites chord i for the surprise and tells whether it took.
    bool rewrite (PlannedChord& chord, int type, const AmbientMoodProfile& profile, Mood::RandomSource& random)
    {
        if (type == chromaticMediant)
        {
            const auto shifts = Mood::neoRiemannianShifts (profile, chord.rootOffset, chord.quality);
            std::vector<float> weights;

            for (const auto& shift : shifts)
                weights.push_back (shift.weight);

            const auto drawn = Mood::weightedDraw (random, weights);

            // Nothing has been written to the chord yet, so a failed draw leaves it intact and the
            // caller marks no position.
            if (drawn < 0)
                return false;

            chord.rootOffset = shifts[(size_t) drawn].root;
            chord.quality = shifts[(size_t) drawn].quality;
        }
        else
        {
            // Root 2 is a fifth above 7, the dominant's root (7 + 7 = 14, wrapped to 2). Root 1 is
            // a tritone from 7 and a semitone above the tonic.
            chord.rootOffset = type == secondaryDominant ? 2 : 1;
            chord.quality = moodDominant (profile, random);
        }

        chord.surprise = type;
        // All three types drop the degree, even if the new root happens to lie in the scale, so
        // later searches for degree 0 pass over a rewritten chord.
        chord.degree = -1;
        chord.fromCadence = false;
        chord.bassNote = {}; // the bass offset stays: nothing reads it after scoring
        return true;
    }
}

void Mood::applyHarmonicSurprises (std::vector<PlannedChord>& plan,
                                   const AmbientMoodProfile& profile,
                                   const HarmonicSurpriseSettings& settings,
                                   RandomSource& random)
{
    Targets targets { plan, std::vector<bool> (plan.size(), false) };
    const auto n = static_cast<int> (plan.size());

    const std::pair<bool, int> types[] = { { settings.fifthOfFifth, secondaryDominant },
                                           { settings.tritoneSubstitute, tritoneSubstitution },
                                           { settings.chromaticMediant, chromaticMediant } };

    for (const auto& [enabled, type] : types)
    {
        if (! enabled)
            continue;

        const auto target = type == secondaryDominant     ? targets.secondaryDominant()
                            : type == tritoneSubstitution ? targets.tritoneSubstitute()
                                                          : targets.chromaticMediant();

        // An empty plan yields no target for any type, so the modulo by n below is never reached
        // with n at 0.
        if (! target || ! rewrite (plan[(size_t) *target], type, profile, random))
            continue;

        targets.used[(size_t) *target] = true;

        // The chord a dominant resolves to is spoken for as well.
        const auto resolution = (*target + 1) % n;

        // After the last chord the progression wraps to position 0, which no search returns, so it
        // needs no mark.
        if (resolution == 0)
            continue;

        const auto& resolved = plan[(size_t) resolution];

        // Marking the resolution keeps later isFree searches off it: a mediant placed there would
        // take away the chord that the new dominant leads to.
        if ((type == secondaryDominant && resolved.rootOffset == 7) || (type == tritoneSubstitution && resolved.degree == 0))
            targets.used[(size_t) resolution] = true;
    }
}
