/*
 * Ranks the chords that could fill one slot of a progression, given the scale, the chords on
 * either side and the recently used degrees. rankChordCandidates finds a profile for the scale,
 * scores each selectable degree against the neighbours, sorts and cuts the list, then slips in up
 * to two chords from outside that ranking: a colour shift and a borrowed cadence. The extras are
 * chosen last because they must not repeat a root the leading candidates already offer.
 */
#include "AmbientGenerator.h"
#include "MoodGeneratorInternals.h"

#include <algorithm>
#include <optional>

namespace
{
    using Candidate = AmbientGenerator::RankedChordCandidate;
    using Reason = AmbientGenerator::SuggestionReason;

    // The named mood counts only if its scale equals the requested one element for element;
    // otherwise the first profile in name order with that scale stands in. The returned pointer
    // refers into the map, so it is good only while that entry exists.
    const AmbientMoodProfile* moodSharingScale (const std::map<juce::String, AmbientMoodProfile>& profiles,
                                                const juce::String& moodName,
                                                const std::vector<int>& scaleIntervals)
    {
        if (const auto named = profiles.find (moodName); named != profiles.end() && named->second.scaleIntervals == scaleIntervals)
            return &named->second;

        for (const auto& [name, profile] : profiles)
            if (profile.scaleIntervals == scaleIntervals)
                return &profile;

        return nullptr;
    }

    // What is known of the chords on either side. A negative degree turns off the transition terms
    // in scoreDegree, while the notes are held separately and can still earn points for a
    // neighbour that has no degree. Empty notes score 0 in each comparison.
    struct Neighbours
    {
        int previousDegree = -1;
        int nextDegree = -1;
        std::vector<int> previousNotes;
        std::vector<int> nextNotes;
    };

    Neighbours findNeighbours (const AmbientGenerator::ChordSuggestionContext& context)
    {
        Neighbours neighbours;

        // A negative root means there is no chord on that side, and the defaults stay in place.
        if (context.previousRoot >= 0)
        {
            neighbours.previousDegree = Mood::degreeOfRoot (context.scaleIntervals, context.previousRoot % 12);
            neighbours.previousNotes = Mood::chordPitchClasses (context.previousRoot, context.previousQuality);
        }

        if (context.nextRoot >= 0)
        {
            neighbours.nextDegree = Mood::degreeOfRoot (context.scaleIntervals, context.nextRoot % 12);
            neighbours.nextNotes = Mood::chordPitchClasses (context.nextRoot, context.nextQuality);
        }

        return neighbours;
    }

    // Runs from 0 to 2, since each side adds at most 1.
    float neighbourFit (const std::vector<int>& notes, const Neighbours& neighbours)
    {
        return Mood::sharedFraction (notes, neighbours.previousNotes) + Mood::sharedFraction (notes, neighbours.nextNotes);
    }

    struct QualityChoice
    {
        juce::String quality;
        float fit = 0.0f;
    };

    // The first listed quality, replaced only by one that fits the neighbours clearly better.
    QualityChoice chooseQuality (const AmbientMoodProfile& profile, int degree, int rootOffset, const Neighbours& neighbours)
    {
        const auto listed = profile.qualitiesByDegree.find (degree);

        if (listed == profile.qualitiesByDegree.end() || listed->second.empty())
            return {};

        QualityChoice best;

        for (size_t i = 0; i < listed->second.size(); ++i)
        {
            const auto& quality = listed->second[i];
            const auto fit = neighbourFit (Mood::chordPitchClasses (rootOffset, quality), neighbours);

            // The first entry is taken whatever its fit, so the listing order acts as a
            // preference. The 0.001 margin keeps rounding noise between equal fits from displacing
            // an earlier entry.
            if (i == 0 || fit > best.fit + 0.001f)
                best = { quality, fit };
        }

        return best;
    }

    // The tests run from the strongest reason to the weakest and the first match wins, so a degree
    // that both leads home and follows well is reported as leading home. The degree comparisons
    // stop a repeat of a neighbour from being described as a move to or from it.
    // candidate.commonTones must be filled in before the call.
    int reasonFor (int degree, float fromPrevious, float towardNext, float homePull, const Candidate& candidate, const Neighbours& neighbours)
    {
        if (homePull >= 0.7f && degree != 0)
            return Reason::leadsHome;

        if (towardNext >= 0.7f && degree != neighbours.nextDegree)
            return Reason::setsUpNext;

        if (fromPrevious >= 0.7f && degree != neighbours.previousDegree)
            return Reason::naturalAfterPrevious;

        if (degree != neighbours.previousDegree && degree != neighbours.nextDegree && candidate.commonTones >= 2)
            return Reason::sharedNotes;

        return degree == 0 ? Reason::homeChord : Reason::scaleColour;
    }

    // Adds up the points for one degree. For example, a degree weight of 0.5, a transition of 0.8
    // from the previous chord and a fit of 0.6, with no other terms, give 5 + 80 + 15 = 100.
    Candidate scoreDegree (const AmbientMoodProfile& profile,
                           const AmbientGenerator::ChordSuggestionContext& context,
                           const Neighbours& neighbours,
                           int degree)
    {
        const auto degreeCount = static_cast<int> (profile.scaleIntervals.size());

        Candidate candidate;
        candidate.degree = degree;
        candidate.rootOffset = profile.scaleIntervals[(size_t) Mood::wrap (degree, degreeCount)];

        const auto fromPrevious = neighbours.previousDegree < 0 ? 0.0f : Mood::transitionWeight (profile, neighbours.previousDegree, degree);
        const auto towardNext = neighbours.nextDegree < 0 ? 0.0f : Mood::transitionWeight (profile, degree, neighbours.nextDegree);
        // This comes on top of towardNext: when the next chord is the tonic at degree 0, the same
        // transition weight earns 60 and 30 points, 90 in all at weight 1.
        const auto homePull = context.nextRoot == 0 && degree != 0 ? Mood::transitionWeight (profile, degree, 0) : 0.0f;

        // Single-precision accumulation in this order is what the popover's figures were made with.
        auto score = (size_t) degree < profile.degreeWeights.size() ? 10.0f * profile.degreeWeights[(size_t) degree] : 5.0f;

        if (neighbours.previousDegree >= 0)
        {
            score += 100.0f * fromPrevious;

            // Repeating the previous chord costs 60 here and another 24 below if that degree is
            // also the last of the recent ones, 84 in all.
            if (degree == neighbours.previousDegree)
                score -= 60.0f;
        }

        score += 60.0f * towardNext;
        score += 30.0f * homePull;

        const auto& recent = context.recentDegrees;

        if (! recent.empty() && degree == recent.back())
            score -= 24.0f;

        // Separate from the test above, so a degree in both of the last two places loses 36.
        if (recent.size() >= 2 && degree == recent[recent.size() - 2])
            score -= 12.0f;

        const auto choice = chooseQuality (profile, degree, candidate.rootOffset, neighbours);
        candidate.quality = choice.quality;

        if (choice.fit > 0.0f)
            score += 25.0f * choice.fit;

        const auto notes = Mood::chordPitchClasses (candidate.rootOffset, candidate.quality);
        const auto sharedPrevious = Mood::countShared (neighbours.previousNotes, notes);
        const auto sharedNext = Mood::countShared (neighbours.nextNotes, notes);
        // The better side counts, not the sum, so two common tones must be shared with one and the
        // same neighbour to reach reasonFor's threshold. On a tie, sharesMoreWithNext stays false.
        candidate.commonTones = std::max (sharedPrevious, sharedNext);
        candidate.sharesMoreWithNext = sharedNext > sharedPrevious;
        candidate.reason = reasonFor (degree, fromPrevious, towardNext, homePull, candidate, neighbours);
        candidate.score = score;
        return candidate;
    }

    // The three leaders are the candidates that will stand ahead of the extras, so this count has
    // to match the insertion point in rankChordCandidates.
    bool rootAmongLeaders (const std::vector<Candidate>& kept, int root)
    {
        const auto leaders = std::min<size_t> (3, kept.size());
        return std::any_of (kept.begin(), kept.begin() + (std::ptrdiff_t) leaders, [root] (const Candidate& c)
                            { return c.rootOffset == root; });
    }

    // Extras are not scored: score and commonTones keep their defaults, and position alone places
    // them in the list.
    Candidate makeExtra (const std::vector<int>& scaleIntervals, int root, const juce::String& quality, int reason)
    {
        Candidate extra;
        extra.degree = Mood::degreeOfRoot (scaleIntervals, root);
        extra.rootOffset = root;
        extra.quality = quality;
        extra.reason = reason;
        return extra;
    }

    // The colour shift away from the previous chord that keeps most of both neighbours' notes,
    // unless the leaders already offer its root.
    std::optional<Candidate> colourShiftExtra (const AmbientMoodProfile& profile,
                                               const AmbientGenerator::ChordSuggestionContext& context,
                                               const Neighbours& neighbours,
                                               const std::vector<Candidate>& kept)
    {
        if (context.previousRoot < 0)
            return {};

        auto shifts = Mood::neoRiemannianShifts (profile, context.previousRoot, context.previousQuality);

        // Summed left to right, as written: another grouping rounds differently and can turn
        // an exact tie.
        for (auto& shift : shifts)
        {
            const auto notes = Mood::chordPitchClasses (shift.root, shift.quality);
            // The factor runs from 1 to 3: fits of 0.5 and 1.0 raise a weight of 0.5 to 1.25.
            // neighbourFit can't stand in here, as it adds the two fractions to each other before
            // the 1.
            shift.weight *= 1.0f + Mood::sharedFraction (notes, neighbours.previousNotes) + Mood::sharedFraction (notes, neighbours.nextNotes);
        }

        // Stable, so shifts of equal weight keep the order of the move table.
        std::stable_sort (shifts.begin(), shifts.end(), [] (const auto& a, const auto& b)
                          { return a.weight > b.weight; });

        for (const auto& shift : shifts)
            if (! rootAmongLeaders (kept, shift.root))
                return makeExtra (context.scaleIntervals, shift.root, shift.quality, Reason::cinematicShift);

        return {};
    }

    // A borrowed chord from the mood's endings, for a slot that leads into the tonic.
    std::optional<Candidate> cadenceExtra (const AmbientMoodProfile& profile,
                                           const AmbientGenerator::ChordSuggestionContext& context,
                                           const std::vector<Candidate>& kept,
                                           const std::optional<Candidate>& colourExtra)
    {
        if (context.nextRoot != 0)
            return {};

        for (const auto& pattern : profile.cadencePatterns)
        {
            if (pattern.empty())
                continue;

            // Only the last chord of a pattern is offered, the one that stands right before the
            // tonic. Patterns are tried in order, so a later one gets its turn when the earlier
            // root is already on offer or was just played.
            const auto root = Mood::wrap (pattern.back().semitoneOffset, 12);

            if (rootAmongLeaders (kept, root) || (colourExtra && colourExtra->rootOffset == root) || root == context.previousRoot)
                continue;

            return makeExtra (context.scaleIntervals, root, pattern.back().quality, Reason::borrowedCadence);
        }

        return {};
    }
}

std::vector<AmbientGenerator::RankedChordCandidate> AmbientGenerator::rankChordCandidates (const ChordSuggestionContext& context) const
{
    // An empty scale would make the modulus in scoreDegree zero, and a negative limit would turn
    // into a huge size in the cast below.
    if (context.scaleIntervals.empty() || context.maxCandidates < 1)
        return {};

    // Declared out here so that a generic profile lives as long as the pointer that may refer to
    // it.
    std::optional<AmbientMoodProfile> generic;
    const auto* profile = moodSharingScale (profiles, context.moodName, context.scaleIntervals);

    if (profile == nullptr)
        profile = &generic.emplace (Mood::makeGenericProfile (context.scaleIntervals));

    const auto neighbours = findNeighbours (context);
    std::vector<Candidate> ranked;

    for (auto degree : Mood::getSelectableDegrees (*profile))
        ranked.push_back (scoreDegree (*profile, context, neighbours, degree));

    // Equal scores go to the lower degree, which keeps the order the same from run to run.
    std::stable_sort (ranked.begin(), ranked.end(), [] (const Candidate& a, const Candidate& b)
                      { return a.score > b.score || (a.score == b.score && a.degree < b.degree); });

    // Cut before the extras are picked, so they are compared only with candidates that are really
    // returned. The extras then come on top of the limit: with maxCandidates at 5, up to 7 chords
    // go back.
    if (ranked.size() > (size_t) context.maxCandidates)
        ranked.resize ((size_t) context.maxCandidates);

    const auto colourExtra = colourShiftExtra (*profile, context, neighbours, ranked);
    const auto borrowedExtra = cadenceExtra (*profile, context, ranked, colourExtra);

    std::vector<Candidate> extras;

    for (const auto& extra : { colourExtra, borrowedExtra })
        if (extra)
            extras.push_back (*extra);

    // The extras follow the third candidate, or the last one in a shorter list, with the colour
    // shift ahead of the cadence.
    const auto insertAt = ranked.begin() + (std::ptrdiff_t) std::min<size_t> (3, ranked.size());
    ranked.insert (insertAt, extras.begin(), extras.end());
    return ranked;
}
