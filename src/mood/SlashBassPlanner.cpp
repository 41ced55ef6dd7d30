/*
 * Picks a bass note for each chord so that the whole line, including the step back to the start,
 * costs as little as possible. Each chord gets a list of priced options, and moves between
 * neighbouring basses are priced as well. A forward pass keeps the cheapest way to reach each
 * option, and a backward pass reads off the winning path. Chords whose choice differs from the
 * root get a slash bass.
 */
#include "MoodGeneratorInternals.h"

#include "engine/ChordEngine.h"

#include <cstdlib>

namespace
{
    // Keeps one entry per pitch class at its lowest cost. New ones go to the end, so the root
    // stays at index 0, where planSlashBasses expects it.
    void offer (std::vector<BassOption>& options, int pitchClass, float cost)
    {
        pitchClass = Mood::wrap (pitchClass, 12);

        for (auto& option : options)
        {
            if (option.pitchClass == pitchClass)
            {
                option.cost = std::min (option.cost, cost);
                return;
            }
        }

        options.push_back ({ pitchClass, cost });
    }

    // The root always; then, for chords that may carry a slash bass, the mood's slash rules, the
    // third, and the seventh or tonic that the mood's bass style asks for.
    std::vector<BassOption> bassOptions (const PlannedChord& chord, bool firstChord, const AmbientMoodProfile& profile, int key)
    {
        const auto root = Mood::wrap (chord.rootOffset + key, 12);
        std::vector<BassOption> options { { root, 0.0f } };

        // The opening chord keeps its root, which gives the loop a fixed note to return to.
        if (firstChord || chord.surprise != noSurprise)
            return options;

        const auto degreeCount = static_cast<int> (profile.scaleIntervals.size());

        if (const auto rules = profile.slashBassRules.find (chord.degree);
            chord.degree >= 0 && ! chord.fromCadence && rules != profile.slashBassRules.end())
        {
            for (const auto& rule : rules->second)
            {
                const auto interval = degreeCount == 0 ? 0 : profile.scaleIntervals[(size_t) Mood::wrap (rule.bassDegree, degreeCount)];
                // The likelier the rule, the cheaper the bass: probability 1 costs 0.2, 0.5 costs
                // 0.5 and 0 costs 0.8.
                offer (options, interval + key, (1.0f - rule.probability) * 0.6f + 0.2f);
            }
        }

        const auto intervals = ChordEngine::getQualityIntervals (chord.quality);

        if (Mood::contains (intervals, 4))
            offer (options, root + 4, 0.9f);
        else if (Mood::contains (intervals, 3))
            offer (options, root + 3, 0.9f);

        if (profile.cadenceMode == 3)
        {
            if (Mood::contains (intervals, 10))
                offer (options, root + 10, 1.1f);
            else if (Mood::contains (intervals, 11))
                offer (options, root + 11, 1.1f);
        }

        // If the chord's root is the tonic, offer keeps the cost of 0 already there.
        if (profile.cadenceMode == 1)
            offer (options, key, 0.7f);

        return options;
    }

    float bassMotionCost (int from, int to, int cadenceMode)
    {
        const auto raw = Mood::wrap (to - from, 12);
        // Takes the shorter way round the octave, from -5 to 6. Seven semitones up count as five
        // down, so fourths and fifths cost the same.
        const auto step = raw < 7 ? raw : raw - 12;

        switch (std::abs (step))
        {
            case 0:
                return cadenceMode == 1 ? 0.1f : 0.6f;
            case 1:
            case 2:
                if (cadenceMode == 0)
                    return 0.15f;
                // The negative cost rewards a bass that falls by step in this mode, enough to
                // outweigh part of an option's own price.
                return cadenceMode == 3 && step < 0 ? -0.3f : 0.0f;
            case 3:
            case 4:
                return 0.5f;
            case 5:
                return cadenceMode == 0 ? 0.1f : 0.35f;
            default:
                return 1.2f;
        }
    }
}

void Mood::planSlashBasses (std::vector<PlannedChord>& plan, const AmbientMoodProfile& profile, int key, RandomSource& random)
{
    std::vector<std::vector<BassOption>> options;

    for (size_t i = 0; i < plan.size(); ++i)
    {
        options.push_back (bassOptions (plan[i], i == 0, profile, key));

        // A small random extra, added to roots as well, lets options of similar cost win in
        // different plans.
        for (auto& option : options.back())
            option.cost += unitDraw (random) * 0.25f;
    }

    // Cheapest path through one option per chord, with the loop back to the first chord's root.
    std::vector<std::vector<float>> accumulated (plan.size());
    // The first chord has no predecessor, so its entry stays empty and the backward pass must not
    // read it.
    std::vector<std::vector<size_t>> cameFrom (plan.size());

    for (const auto& option : options[0])
        accumulated[0].push_back (option.cost);

    for (size_t i = 1; i < plan.size(); ++i)
    {
        for (const auto& option : options[i])
        {
            size_t bestPrevious = 0;
            auto best = 0.0f;

            for (size_t k = 0; k < options[i - 1].size(); ++k)
            {
                const auto cost = bassMotionCost (options[i - 1][k].pitchClass, option.pitchClass, profile.cadenceMode) + accumulated[i - 1][k];

                // The first option sets the starting value, since costs can be negative or
                // positive. The root is in each list, so there is at least one.
                if (k == 0 || cost < best)
                {
                    best = cost;
                    bestPrevious = k;
                }
            }

            accumulated[i].push_back (best + option.cost);
            cameFrom[i].push_back (bestPrevious);
        }
    }

    const auto firstRoot = options[0][0].pitchClass;
    size_t chosen = 0;
    auto best = 0.0f;

    for (size_t j = 0; j < options.back().size(); ++j)
    {
        // The last chord also pays for the move to the first root, so the line is judged as a
        // loop.
        const auto cost = bassMotionCost (options.back()[j].pitchClass, firstRoot, profile.cadenceMode) + accumulated.back()[j];

        if (j == 0 || cost < best)
        {
            best = cost;
            chosen = j;
        }
    }

    // Testing before decrementing lets the unsigned index stop at 0 without wrapping.
    for (auto i = plan.size(); i-- > 0;)
    {
        const auto pitchClass = options[i][chosen].pitchClass;

        // When the root wins, the bass fields stay untouched and no slash is rendered.
        if (pitchClass != options[i][0].pitchClass)
        {
            plan[i].bassNote = noteNameAtSemitone (pitchClass);
            plan[i].bassOffset = wrap (pitchClass - key, 12);
        }

        // The index now refers to the options of the chord before, so this must come after the
        // current chord has been written.
        if (i > 0)
            chosen = cameFrom[i][chosen];
    }
}
