#pragma once

#include "mood/MoodGeneratorInternals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

/** A random source that hands out a fixed list of 32-bit outputs, so a test can say exactly
    which draw sees which value and check that every scripted output was used.
*/
class ScriptedRandom final : public Mood::RandomSource
{
public:
    explicit ScriptedRandom (std::vector<std::uint32_t> outputsToGive)
        : outputs (std::move (outputsToGive))
    {
    }

    std::uint32_t next() override
    {
        if (position >= outputs.size())
        {
            ADD_FAILURE() << "a draw asked for output " << position + 1 << " of " << outputs.size() << " scripted";
            return 0;
        }

        return outputs[position++];
    }

    size_t consumed() const noexcept { return position; }
    bool allConsumed() const noexcept { return position == outputs.size(); }

    /** The output whose unit draw is exactly u, for u a multiple of 2^-24 below 1. */
    static std::uint32_t outputForUnit (double u) { return static_cast<std::uint32_t> (u * 4294967296.0); }

private:
    std::vector<std::uint32_t> outputs;
    size_t position = 0;
};
