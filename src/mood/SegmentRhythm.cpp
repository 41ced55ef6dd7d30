/*
 * Cuts a stretch of bars into chord lengths by repeated splitting. One function decides where a
 * length divides, the other whether it does, appending the results in playing order so that they
 * add up to the input.
 */
#include "MoodGeneratorInternals.h"

#include <algorithm>
#include <bit>
#include <cmath>

std::vector<float> Mood::splitSegment (float length)
{
    const auto rounded = static_cast<int> (std::nearbyint (length));
    const auto whole = rounded >= 3 && std::abs (length - static_cast<float> (rounded)) < 0.001f;

    // Three times a power of two splits into thirds: 6 gives 2 2 2.
    if (whole && rounded % 3 == 0 && std::has_single_bit (static_cast<unsigned> (rounded / 3)))
        return { length / 3.0f, length / 3.0f, length / 3.0f };

    if (whole)
    {
        // Subtracting 1 first makes 8 split into 4 and 4 instead of 8 and 0; 7 gives 4 and 3.
        const auto largestPowerBelow = static_cast<int> (std::bit_floor (static_cast<unsigned> (rounded - 1)));
        return { static_cast<float> (largestPowerBelow), static_cast<float> (rounded - largestPowerBelow) };
    }

    return { length / 2.0f, length / 2.0f };
}

void Mood::subdivideSegment (float length, float mean, float minimum, float maximum, RandomSource& random, std::vector<float>& out)
{
    const auto pieces = splitSegment (length);
    const auto smallest = *std::min_element (pieces.begin(), pieces.end());

    const auto ratio = length / mean;
    const auto splitProbability = ratio >= 4.0f   ? 0.98f
                                  : ratio >= 2.0f ? 0.9f
                                  : ratio > 1.0f  ? 0.55f
                                  : ratio > 0.6f  ? 0.2f
                                                  : 0.05f;

    const auto split = [&]
    {
        for (auto piece : pieces)
            subdivideSegment (piece, mean, minimum, maximum, random, out);
    };

    // The maximum outranks the minimum: too long a chord splits even if its pieces are too short.
    // Chance decides only when neither limit does.
    if (length > maximum + 0.001f)
        split();
    else if (minimum > smallest + 0.001f)
        out.push_back (length);
    else if (unitDraw (random) < splitProbability)
        split();
    else
        out.push_back (length);
}
