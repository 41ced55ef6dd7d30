/*
 * Turns 32-bit outputs into fractions, indices and weighted picks, and makes seeds. How many
 * outputs a draw takes depends on its arguments, so adding or reordering a call shifts what later
 * draws receive.
 */
#include "MoodGeneratorInternals.h"

#include <bit>
#include <chrono>

float Mood::unitDraw (RandomSource& source)
{
    return static_cast<float> (source.next()) * 0x1p-32f;
}

int Mood::indexDraw (RandomSource& source, int count)
{
    if (count <= 1)
        return 0;

    // For a count of 6 the mask is 7; results 6 and 7 are thrown away, which keeps the others
    // equally likely.
    const auto width = std::bit_width (static_cast<std::uint32_t> (count - 1));
    const auto mask = static_cast<std::uint32_t> ((std::uint64_t { 1 } << width) - 1);

    for (;;)
        if (const auto value = source.next() & mask; value < static_cast<std::uint32_t> (count))
            return static_cast<int> (value);
}

int Mood::weightedDraw (RandomSource& source, std::span<const float> weights)
{
    auto sum = 0.0f;

    for (auto weight : weights)
        sum += weight;

    // The negated test also catches a NaN sum.
    if (weights.empty() || ! (sum > 0.0f))
        return -1;

    auto remaining = sum * unitDraw (source);
    auto picked = -1;

    for (size_t i = 0; i < weights.size(); ++i)
    {
        if (! (weights[i] > 0.0f))
            continue;

        // With weights 1, 0, 3 and a draw of 0.5, remaining goes 2, 1, -2 and index 2 wins.
        remaining -= weights[i];
        picked = static_cast<int> (i);

        if (remaining <= 0.0f)
            break;
    }

    return picked;
}

std::uint32_t Mood::seedFromDevice (const std::string& token, const void* salt) noexcept
{
    try
    {
        std::random_device device (token);
        return static_cast<std::uint32_t> (device());
    }
    catch (...)
    {
        // An engine must still come up when the device is missing: a host would not survive an
        // editor whose constructor throws.
        auto mixed = static_cast<std::uint64_t> (std::chrono::high_resolution_clock::now().time_since_epoch().count());
        mixed ^= static_cast<std::uint64_t> (reinterpret_cast<std::uintptr_t> (salt)) * 0x9e3779b97f4a7c15ull;
        mixed ^= mixed >> 29;
        return static_cast<std::uint32_t> (mixed ^ (mixed >> 32));
    }
}
