#pragma once

#include <cstdlib>
#include <iostream>
#include <random>

namespace TestSeed
{
    /** Seed for randomised tests, printed so a failure can be replayed: CADRELLE_TEST_SEED when
        set, otherwise a fresh one.
    */
    inline unsigned int randomSeed()
    {
        const auto* text = std::getenv ("CADRELLE_TEST_SEED");
        const auto seed = text != nullptr ? (unsigned int) std::strtoul (text, nullptr, 10) : std::random_device {}();
        std::cout << "[   SEED   ] CADRELLE_TEST_SEED=" << seed << std::endl;
        return seed;
    }
}
