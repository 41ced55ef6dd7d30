/*
 * Both constructors end in the seeded one, so the profiles are built once.
 */
#include "AmbientGenerator.h"
#include "MoodGeneratorInternals.h"

AmbientGenerator::AmbientGenerator()
    : AmbientGenerator (Mood::seedFromDevice ("/dev/urandom", this))
{
}

AmbientGenerator::AmbientGenerator (std::uint32_t seed)
    : rng (seed)
{
    initializeMoodProfiles();
}
