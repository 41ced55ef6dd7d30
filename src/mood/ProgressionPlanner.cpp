/*
 * Plans one progression in fixed steps: chord lengths, then scale degrees, qualities, an optional
 * cadence and optional slash basses. Each step reads what the earlier ones left, so their order
 * matters. Lengths are grouped by segment while degrees form one flat list in the same order,
 * which is how planProgression pairs them. One random source runs through all the steps, so adding
 * or moving a draw changes what follows.
 */
#include "MoodGeneratorInternals.h"

#include "engine/MusicTheory.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
    using Segments = std::vector<std::vector<float>>;

    // The defaults of 2 bars serve a profile that lists no chord lengths.
    struct LengthStatistics
    {
        float mean = 2.0f;
        float minimum = 2.0f;
        float maximum = 2.0f;
    };

    LengthStatistics chordLengthStatistics (const AmbientMoodProfile& profile)
    {
        if (profile.chordLengths.empty())
            return {};

        auto sum = 0.0f;
        // The minimum starts huge and the maximum at zero, so the first length replaces both.
        LengthStatistics statistics { 0.0f, 1.0e30f, 0.0f };

        for (const auto& text : profile.chordLengths)
        {
            // Text that does not parse reads as 0 and is raised to 0.25 here. That also keeps the
            // mean above zero, which subdivideSegment divides by.
            const auto length = std::max (text.getFloatValue(), 0.25f);
            sum += length;
            statistics.minimum = std::min (statistics.minimum, length);
            statistics.maximum = std::max (statistics.maximum, length);
        }

        statistics.mean = sum / static_cast<float> (profile.chordLengths.size());
        return statistics;
    }

    // Long sections play as two halves; an odd whole bar count gives the first half the extra bar.
    std::vector<float> segmentLengths (float bars)
    {
        if (bars < 8.0f)
            return { bars };

        const auto rounded = static_cast<int> (std::nearbyint (bars));

        if (rounded % 2 != 0 && std::abs (bars - static_cast<float> (rounded)) <= 0.001f)
            return { static_cast<float> ((rounded + 1) / 2), static_cast<float> (rounded / 2) };

        // Even and fractional counts are halved as they are: 10 gives 5 and 5, while 9 has already
        // left as 5 and 4.
        return { bars / 2.0f, bars / 2.0f };
    }

    size_t chordCount (const Segments& segments)
    {
        size_t count = 0;

        for (const auto& segment : segments)
            count += segment.size();

        return count;
    }

    // Splits the longest chord until the plan has four, unless that would go below half a bar.
    void ensureFourChords (Segments& segments)
    {
        // A lone chord of 4 bars becomes 2 2, then 1 1 2, then 1 1 1 1. A split into thirds adds
        // two chords at once, so the count can pass four.
        while (chordCount (segments) <= 3)
        {
            std::vector<float>* longestSegment = nullptr;
            size_t longestIndex = 0;

            for (auto& segment : segments)
                for (size_t i = 0; i < segment.size(); ++i)
                    if (longestSegment == nullptr || segment[i] > (*longestSegment)[longestIndex] + 0.001f)
                    {
                        longestSegment = &segment;
                        longestIndex = i;
                    }

            // The test looks at the chord before it is split: 0.5 still divides into two of 0.25,
            // and anything shorter ends the loop.
            if (longestSegment == nullptr || (*longestSegment)[longestIndex] < 0.5f)
                return;

            const auto pieces = Mood::splitSegment ((*longestSegment)[longestIndex]);
            // The pieces take the old chord's place and add up to its length, so the order and the
            // segment's total hold. The pointer stays good because only the inner vector changes
            // size.
            longestSegment->erase (longestSegment->begin() + (std::ptrdiff_t) longestIndex);
            longestSegment->insert (longestSegment->begin() + (std::ptrdiff_t) longestIndex, pieces.begin(), pieces.end());
        }
    }

    // Draws the first segment's rhythm, then copies or redraws it for the second, and finally
    // settles whether two segments remain.
    Segments planRhythm (const AmbientMoodProfile& profile, float bars, Mood::RandomSource& random)
    {
        const auto statistics = chordLengthStatistics (profile);
        const auto lengths = segmentLengths (bars);
        Segments segments (lengths.size());

        Mood::subdivideSegment (lengths[0], statistics.mean, statistics.minimum, statistics.maximum, random, segments[0]);

        if (lengths.size() > 1)
        {
            // Halves of equal length share one rhythm with a probability of 0.65. Unequal halves,
            // such as 5 and 4, skip the draw and get a rhythm of their own.
            if (std::abs (lengths[1] - lengths[0]) < 0.001f && Mood::unitDraw (random) < 0.65f)
                segments[1] = segments[0];
            else
                Mood::subdivideSegment (lengths[1], statistics.mean, statistics.minimum, statistics.maximum, random, segments[1]);
        }

        ensureFourChords (segments);

        // Two segments survive only if both have at least three chords; 2 2 and 2 2 merge into one
        // segment of four. This has to follow ensureFourChords, which can still add chords, and it
        // spares a short plan a second forced tonic in the middle.
        if (segments.size() == 2 && (segments[0].size() <= 2 || segments[1].size() <= 2))
        {
            segments[0].insert (segments[0].end(), segments[1].begin(), segments[1].end());
            segments.pop_back();
        }

        return segments;
    }

    std::vector<int> templateSequence (const AmbientMoodProfile& profile, const std::vector<int>& candidates, Mood::RandomSource& random)
    {
        std::vector<int> sequence;

        // An empty sequence tells walkDegrees to choose freely. That happens in about half the
        // plans even when the profile has templates.
        if (profile.degreeTemplates.empty() || Mood::unitDraw (random) >= 0.5f)
            return sequence;

        const auto& chosen = profile.degreeTemplates[(size_t) Mood::indexDraw (random, (int) profile.degreeTemplates.size())];
        const auto degreeCount = static_cast<int> (profile.scaleIntervals.size());

        // Entries are wrapped into the scale, and those that are not selectable are dropped. Later
        // entries then move forward, so a position here need not match the one in the template.
        for (auto entry : chosen)
            if (const auto degree = degreeCount == 0 ? 0 : Mood::wrap (entry, degreeCount); Mood::contains (candidates, degree))
                sequence.push_back (degree);

        return sequence;
    }

    enum class Ending
    {
        none = 0, // inside a segment
        segment = 1, // the next segment starts on the tonic
        plan = 2 // the loop returns to the tonic
    };

    // Multiplies a candidate's weight by how well it leads back to the tonic. A factor of zero
    // rules the candidate out of the weighted draw.
    float endingFactor (const AmbientMoodProfile& profile, int degree, Ending ending)
    {
        if (ending == Ending::none)
            return 1.0f;

        // A segment never ends on the tonic, since the next one starts there.
        if (degree == 0)
            return 0.0f;

        const auto position = Mood::transitionPosition (profile, degree, 0);

        // Each value is what transitionWeight would give, plus 0.4. The end of an inner segment is
        // therefore more forgiving than the end of the plan: an unlisted move to the tonic gets
        // 0.46 here and 0.06 there.
        if (ending == Ending::segment)
            return position >= 0                           ? Mood::listedTransitionWeight (position) + 0.4f
                   : position == Mood::kUnlistedTransition ? 0.46f
                                                           : 0.9f;

        return Mood::transitionWeight (profile, degree, 0);
    }

    // Weighs each candidate by the move from the previous degree, its own weight, repetition and
    // the ending, then draws one. Four factors are multiplied, so a single zero excludes a
    // candidate.
    int chooseDegree (const AmbientMoodProfile& profile,
                      const std::vector<int>& candidates,
                      const std::vector<int>& chosen,
                      Ending ending,
                      Mood::RandomSource& random)
    {
        const auto previous = chosen.empty() ? 0 : chosen.back();
        std::vector<float> weights;
        weights.reserve (candidates.size());

        for (auto candidate : candidates)
        {
            // Candidates come from getSelectableDegrees and are never negative, so the cast is
            // sound. A degree without a weight counts as 0.5.
            const auto degreeWeight = (size_t) candidate < profile.degreeWeights.size() ? profile.degreeWeights[(size_t) candidate] : 0.5f;
            // Staying put is nearly ruled out, and returning to the degree before last is damped.
            const auto repetition = candidate == previous                                          ? 0.05f
                                    : chosen.size() >= 2 && candidate == chosen[chosen.size() - 2] ? 0.35f
                                                                                                   : 1.0f;

            // The 0.4 keeps a degree of weight zero possible. An unlisted move to a degree of
            // weight 0.5 that was also played two chords ago gives 0.06 * 0.7 * 0.35, about 0.015.
            weights.push_back (Mood::transitionWeight (profile, previous, candidate)
                               * (0.6f * degreeWeight + 0.4f)
                               * repetition
                               * endingFactor (profile, candidate, ending));
        }

        if (const auto drawn = Mood::weightedDraw (random, weights); drawn >= 0)
            return candidates[(size_t) drawn];

        // A negative draw picked nothing, so the choice becomes an even one among the candidates
        // that are not the previous degree and, at an ending, not the tonic.
        std::vector<int> fallback;

        for (auto candidate : candidates)
            if (candidate != previous && (ending == Ending::none || candidate != 0))
                fallback.push_back (candidate);

        // With nothing else to offer, the previous degree repeats, even if it is the tonic at an
        // ending.
        if (fallback.empty())
            return previous;

        return fallback[(size_t) Mood::indexDraw (random, (int) fallback.size())];
    }

    // Returns one degree per chord length, segment after segment. The order of the branches sets
    // the priority: opening tonic, ending, template, repeat of the first segment, free choice.
    std::vector<int> walkDegrees (const AmbientMoodProfile& profile, const Segments& segments, Mood::RandomSource& random)
    {
        const auto candidates = Mood::getSelectableDegrees (profile);
        const auto sequence = templateSequence (profile, candidates, random);
        // The draw takes place only with two segments, and one result holds for the whole second
        // segment.
        const auto repeatFirstSegment = segments.size() == 2 && Mood::unitDraw (random) < 0.7f;

        std::vector<int> chosen;

        for (size_t segmentIndex = 0; segmentIndex < segments.size(); ++segmentIndex)
        {
            const auto chordsInSegment = segments[segmentIndex].size();
            const auto isLastSegment = segmentIndex + 1 == segments.size();

            for (size_t position = 0; position < chordsInSegment; ++position)
            {
                const auto closesPlanAlone = ! chosen.empty() && chordsInSegment == 1 && isLastSegment;
                int degree;

                // The tonic is used here even if the profile does not list it as selectable.
                if (position == 0 && ! closesPlanAlone)
                    degree = 0;
                else if (position + 1 == chordsInSegment)
                    degree = chooseDegree (profile, candidates, chosen, isLastSegment ? Ending::plan : Ending::segment, random);
                else if (segmentIndex == 0 && position < sequence.size())
                    degree = sequence[position];
                else if (segmentIndex > 0 && repeatFirstSegment && position < segments[0].size())
                {
                    // In a repeat of four or more chords, the one before the last is chosen afresh
                    // half the time. The draw is made only at that position.
                    const auto varyBeforeEnding = chordsInSegment >= 4 && position + 2 == chordsInSegment && Mood::unitDraw (random) < 0.5f;
                    // The first segment fills the start of the flat list, so the same position
                    // there is the chord to repeat.
                    degree = varyBeforeEnding ? chooseDegree (profile, candidates, chosen, Ending::none, random) : chosen[position];
                }
                else
                {
                    degree = chooseDegree (profile, candidates, chosen, Ending::none, random);
                }

                chosen.push_back (degree);
            }
        }

        return chosen;
    }

    // A degree keeps the quality first chosen for it; in the second segment it may be re-chosen,
    // with a weaker pull towards the old one.
    void chooseQualities (std::vector<PlannedChord>& plan, const AmbientMoodProfile& profile, Mood::RandomSource& random)
    {
        // Holds the first quality of each degree. A later re-choice is not stored, so the
        // following chords still go back to the first one.
        std::map<int, juce::String> remembered;
        std::vector<int> previousNotes;

        for (auto& chord : plan)
        {
            const auto memory = remembered.find (chord.degree);
            const auto rechoose = memory != remembered.end() && chord.segment > 0 && Mood::unitDraw (random) < 0.2f;
            const auto listed = profile.qualitiesByDegree.find (chord.degree);

            // A degree without listed qualities gets an empty quality, and nothing is remembered
            // for it.
            if (listed == profile.qualitiesByDegree.end() || listed->second.empty())
            {
                chord.quality = {};
            }
            else if (memory == remembered.end() || rechoose)
            {
                const auto& qualities = listed->second;
                std::vector<float> weights;

                for (const auto& quality : qualities)
                {
                    // Qualities that share notes with the previous chord are favoured, while the
                    // added 1 keeps the others possible. A shared fraction of 0.5 gives 2, or 0.5
                    // if it is the old quality being re-chosen.
                    auto weight = 2.0f * Mood::sharedFraction (Mood::chordPitchClasses (chord.rootOffset, quality), previousNotes) + 1.0f;

                    if (rechoose && quality == memory->second)
                        weight *= 0.25f;

                    weights.push_back (weight);
                }

                const auto drawn = Mood::weightedDraw (random, weights);
                chord.quality = qualities[drawn >= 0 ? (size_t) drawn : 0];

                if (memory == remembered.end())
                    remembered[chord.degree] = chord.quality;
            }
            else
            {
                chord.quality = memory->second;
            }

            // This runs for remembered and empty qualities too, so the next chord is compared with
            // what really comes before it.
            previousNotes = Mood::chordPitchClasses (chord.rootOffset, chord.quality);
        }
    }

    // In about three plans out of ten, overwrites the last chords with one of the profile's
    // cadence patterns. Lengths and segment numbers stay as they were. It must run after
    // chooseQualities, which would otherwise replace the pattern's qualities.
    void applyCadence (std::vector<PlannedChord>& plan, const AmbientMoodProfile& profile, Mood::RandomSource& random)
    {
        if (profile.cadencePatterns.empty() || plan.empty() || Mood::unitDraw (random) >= 0.3f)
            return;

        const auto& pattern = profile.cadencePatterns[(size_t) Mood::indexDraw (random, (int) profile.cadencePatterns.size())];
        const auto lastSegment = plan.back().segment;
        const auto run = (size_t) std::count_if (plan.rbegin(), plan.rend(), [lastSegment] (const PlannedChord& c)
                                                 { return c.segment == lastSegment; });

        // The pattern must leave at least one chord of the final segment standing before it.
        if (pattern.empty() || run < pattern.size() + 1)
            return;

        auto chord = plan.end() - (std::ptrdiff_t) pattern.size();

        for (const auto& step : pattern)
        {
            chord->fromCadence = true;
            chord->rootOffset = Mood::wrap (step.semitoneOffset, 12);
            // A root outside the scale gets degree -1. The fromCadence flag and this value both
            // keep the profile's slash rules away from the chord.
            chord->degree = Mood::degreeOfRoot (profile.scaleIntervals, chord->rootOffset);
            chord->quality = step.quality;
            ++chord;
        }
    }
}

juce::String Mood::noteNameAtSemitone (int semitone)
{
    return MusicTheory::noteNames()[wrap (semitone, 12)];
}

std::vector<PlannedChord> Mood::planProgression (const AmbientMoodProfile& profile,
                                                 float bars,
                                                 int key,
                                                 const HarmonicSurpriseSettings& settings,
                                                 RandomSource& random)
{
    const auto segments = planRhythm (profile, bars, random);
    const auto degrees = walkDegrees (profile, segments, random);
    const auto degreeCount = static_cast<int> (profile.scaleIntervals.size());

    std::vector<PlannedChord> plan;
    plan.reserve (degrees.size());

    for (size_t segmentIndex = 0; segmentIndex < segments.size(); ++segmentIndex)
    {
        for (auto length : segments[segmentIndex])
        {
            PlannedChord chord;
            // The plan's current size is the index of the chord being built. It stays in range
            // because walkDegrees returns one degree for each length in the same segments.
            chord.degree = degrees[plan.size()];
            // Roots are semitones above the tonic, so the key does not matter until slash basses
            // are planned. An empty scale puts each root on the tonic.
            chord.rootOffset = degreeCount == 0 ? 0 : profile.scaleIntervals[(size_t) wrap (chord.degree, degreeCount)];
            chord.length = length;
            chord.segment = static_cast<int> (segmentIndex);
            plan.push_back (chord);
        }
    }

    chooseQualities (plan, profile, random);
    applyCadence (plan, profile, random);

    // Basses come last because they depend on the final roots and qualities and on which chords
    // the cadence wrote. An empty plan must not go in, as the planner reads its first chord at
    // once.
    if (settings.slashChords && ! plan.empty())
        planSlashBasses (plan, profile, key, random);

    return plan;
}
