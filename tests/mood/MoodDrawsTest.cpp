#include "ScriptedRandom.h"

#include "mood/AmbientGenerator.h"

#include <random>

namespace
{
    TEST (MoodDraws, UnitDrawScalesTheRawOutputAndCanReachOne)
    {
        const struct
        {
            std::uint32_t output;
            float expected;
        } cases[] = {
            { 0u, 0.0f },
            { 0x80000000u, 0.5f },
            { 0x40000000u, 0.25f },
            { 0xFFFFFFFFu, 1.0f }, // rounds up to 2^32 on the way to float
            { 0xFFFFFF7Fu, 0.99999994f }, // the largest output that stays below 1
        };

        for (const auto& c : cases)
        {
            ScriptedRandom source ({ c.output });
            EXPECT_EQ (Mood::unitDraw (source), c.expected) << c.output;
        }
    }

    TEST (MoodDraws, IndexDrawRejectsLowBitsOutsideTheRange)
    {
        // Over 5 items only the low 3 bits count; 5, 6 and 7 are thrown away.
        ScriptedRandom source ({ 0xFFFFFFFDu, 0x0000000Eu, 0xABCDEF07u, 0x12345673u });
        EXPECT_EQ (Mood::indexDraw (source, 5), 3);
        EXPECT_TRUE (source.allConsumed());

        ScriptedRandom powerOfTwo ({ 0xFFFFFFFEu });
        EXPECT_EQ (Mood::indexDraw (powerOfTwo, 4), 2);

        ScriptedRandom single ({});
        EXPECT_EQ (Mood::indexDraw (single, 1), 0);
        EXPECT_EQ (single.consumed(), 0u);
    }

    TEST (MoodDraws, WeightedDrawPicksByRunningSum)
    {
        const struct
        {
            std::vector<float> weights;
            double unit;
            int expected;
        } cases[] = {
            { { 1.0f, 3.0f }, 0.25, 0 }, // t lands exactly on the first weight's end
            { { 1.0f, 3.0f }, 0.26, 1 },
            { { 0.0f, 1.0f, 0.0f }, 0.0, 1 }, // a zero weight is never drawn, even at u = 0
            { { 2.0f, 0.0f, 2.0f }, 0.75, 2 },
            { { 0.1f, 0.2f, 0.7f, 0.0f }, 1.0, 2 }, // rounding never walks past the last positive weight
            { { -1.0f, 2.0f }, 0.0, 1 }, // a negative weight counts in the sum but is never drawn
        };

        for (const auto& c : cases)
        {
            ScriptedRandom source ({ c.unit >= 1.0 ? 0xFFFFFFFFu : ScriptedRandom::outputForUnit (c.unit) });
            EXPECT_EQ (Mood::weightedDraw (source, c.weights), c.expected) << "u " << c.unit;
            EXPECT_TRUE (source.allConsumed());
        }
    }

    TEST (MoodDraws, WeightedDrawOverNothingConsumesNothing)
    {
        for (const auto& weights : { std::vector<float> {}, std::vector<float> { 0.0f, 0.0f }, std::vector<float> { -1.0f } })
        {
            ScriptedRandom source ({});
            EXPECT_EQ (Mood::weightedDraw (source, weights), -1);
            EXPECT_EQ (source.consumed(), 0u);
        }
    }

    TEST (MoodDraws, TheEngineGeneratorFeedsItsRawOutputs)
    {
        std::mt19937 generator { 5489u };
        Mood::MersenneSource source { generator };
        EXPECT_EQ (source.next(), 3499211612u);
        EXPECT_EQ (Mood::unitDraw (source), static_cast<float> (581869302u) * 0x1p-32f);
    }

    TEST (MoodDraws, AnUnreadableDeviceStillYieldsASeed)
    {
        EXPECT_THROW (std::random_device ("no-such-device"), std::exception); // the case being covered
        const int salt = 0;
        EXPECT_NO_THROW ((void) Mood::seedFromDevice ("no-such-device", &salt));
        EXPECT_NO_THROW ((void) Mood::seedFromDevice ("/dev/urandom", &salt));
        EXPECT_NO_THROW (AmbientGenerator {});
    }
}
