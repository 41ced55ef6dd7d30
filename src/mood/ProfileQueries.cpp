/*
 * Answers read-only questions about a mood profile's scale degrees and the moves between them. A
 * degree is an index into scaleIntervals, and a move's weight comes from its place in the list for
 * the degree it leaves.
 */
#include "MoodGeneratorInternals.h"

#include <algorithm>

std::vector<int> Mood::getSelectableDegrees (const AmbientMoodProfile& profile)
{
    const auto degreeCount = static_cast<int> (profile.scaleIntervals.size());
    std::vector<int> degrees;

    // Entries outside the scale and repeats are dropped; the rest keep their order. If nothing is
    // left, the whole scale is used.
    for (auto degree : profile.selectableDegrees)
        if (degree >= 0 && degree < degreeCount && std::find (degrees.begin(), degrees.end(), degree) == degrees.end())
            degrees.push_back (degree);

    if (degrees.empty())
        for (int degree = 0; degree < degreeCount; ++degree)
            degrees.push_back (degree);

    return degrees;
}

int Mood::transitionPosition (const AmbientMoodProfile& profile, int from, int to)
{
    const auto list = profile.degreeTransitions.find (from);

    // An empty list counts as no list, which transitionWeight treats more mildly (0.5) than a
    // target missing from a filled list (0.06).
    if (list == profile.degreeTransitions.end() || list->second.empty())
        return kNoTransitionList;

    const auto& targets = list->second;
    const auto found = std::find (targets.begin(), targets.end(), to);
    return found == targets.end() ? kUnlistedTransition : static_cast<int> (found - targets.begin());
}

float Mood::listedTransitionWeight (int position)
{
    // Positions past the table share its last weight. A negative position must not get here, since
    // the cast would turn it into a huge index.
    return kListedTransitionWeights[static_cast<size_t> (std::min (position, static_cast<int> (kListedTransitionWeights.size()) - 1))];
}

float Mood::transitionWeight (const AmbientMoodProfile& profile, int from, int to)
{
    const auto position = transitionPosition (profile, from, to);

    if (position == kNoTransitionList)
        return from == to ? 0.0f : 0.5f;

    return position == kUnlistedTransition ? 0.06f : listedTransitionWeight (position);
}

int Mood::degreeOfRoot (const std::vector<int>& scaleIntervals, int rootOffset)
{
    const auto found = std::find (scaleIntervals.begin(), scaleIntervals.end(), rootOffset);
    return found == scaleIntervals.end() ? -1 : static_cast<int> (found - scaleIntervals.begin());
}

bool Mood::contains (const std::vector<int>& values, int value)
{
    return std::find (values.begin(), values.end(), value) != values.end();
}
