/*
 * Builds a mood profile from a bare list of scale intervals, for scales that no mood covers. Each
 * degree gets a weight from its distance above the tonic and a short list of likely followers;
 * seven-note scales also get a seventh chord per degree, and the third of the scale decides the
 * cadences. Index i stands for the same degree in the scale and in the weights.
 */
#include "MoodGeneratorInternals.h"

#include <algorithm>

namespace
{
    // How well one degree moves to another, by the distance in semitones up from the first.
    constexpr std::array<float, 12> kMotionWeights { 0.15f, 0.6f, 0.6f, 0.45f, 0.45f, 1.0f, 0.15f, 0.4f, 0.75f, 0.75f, 0.55f, 0.55f };

    // The scale's own seventh chord on a degree, or empty for a shape that has none.
    juce::String seventhChordOn (const std::vector<int>& scale, int degree)
    {
        // Counts scale steps up from the degree and wraps past the octave. In 0 2 4 5 7 9 11,
        // degree 4 finds 4, 7 and 10 semitones above itself, which makes "7".
        const auto above = [&scale, degree] (int step)
        { return Mood::wrap (scale[(size_t) ((degree + step) % 7)] - scale[(size_t) degree], 12); };
        const auto third = above (2);
        const auto fifth = above (4);
        const auto seventh = above (6);

        if (third == 4 && fifth == 7)
            return seventh == 11 ? "maj7" : "7";

        if (third == 3 && fifth == 7)
            return seventh == 11 ? "m(maj7)" : "m7";

        if (third == 3 && fifth == 6)
            return seventh == 9 ? "dim7" : "m7b5";

        if (third == 4 && fifth == 8)
            return "maj7#5";

        return {};
    }

    // Returns the three best-rated moves at most, with ties in scale order. In the major scale,
    // degree 0 gets 3, 5 and 1, from weights 1.0, 0.75 and 0.6.
    std::vector<int> likeliestFollowers (const std::vector<int>& scale, int degree)
    {
        std::vector<int> others;

        for (int other = 0; other < (int) scale.size(); ++other)
            if (other != degree)
                others.push_back (other);

        const auto motion = [&scale, degree] (int other)
        { return kMotionWeights[(size_t) Mood::wrap (scale[(size_t) other] - scale[(size_t) degree], 12)]; };
        std::stable_sort (others.begin(), others.end(), [&motion] (int a, int b)
                          { return motion (a) > motion (b); });

        if (others.size() > 3)
            others.resize (3);

        return others;
    }
}

AmbientMoodProfile Mood::makeGenericProfile (const std::vector<int>& scaleIntervals)
{
    static const std::array<float, 12> kIntervalWeights { 1.0f, 0.4f, 0.7f, 0.7f, 0.5f, 0.9f, 0.3f, 0.9f, 0.8f, 0.8f, 0.6f, 0.4f };

    AmbientMoodProfile profile;
    profile.name = "Generic";
    profile.scaleIntervals = scaleIntervals;
    profile.degreeWeights.clear();

    for (auto interval : scaleIntervals)
        profile.degreeWeights.push_back (kIntervalWeights[(size_t) wrap (interval, 12)]);

    const auto degreeCount = static_cast<int> (scaleIntervals.size());

    for (int degree = 0; degree < degreeCount; ++degree)
    {
        // Taking every second degree stacks thirds only when the scale has seven notes;
        // seventhChordOn also indexes modulo 7.
        if (degreeCount == 7)
            if (auto quality = seventhChordOn (scaleIntervals, degree); quality.isNotEmpty())
                profile.qualitiesByDegree[degree] = { quality };

        profile.degreeTransitions[degree] = likeliestFollowers (scaleIntervals, degree);
    }

    // A scale with both thirds is treated as major, and one with neither gets no patterns here.
    if (contains (scaleIntervals, 4))
        profile.cadencePatterns = { { { 8, "maj7" }, { 10, "add9" } }, { { 5, "m7" }, { 10, "9" } } };
    else if (contains (scaleIntervals, 3))
        profile.cadencePatterns = { { { 8, "maj7" }, { 10, "6" } }, { { 8, "maj7" }, { 7, "7" } } };

    return profile;
}
