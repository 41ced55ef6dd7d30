#include "processor/compiler/LayerVoiceLeading.h"

#include <gtest/gtest.h>

using namespace SectionCompiler;

namespace
{
    using Notes = std::vector<int>;
}

TEST (LaneContinuity, ScoresDistanceSizeAndSharedNotes)
{
    const struct
    {
        Notes current, reference;
        TopNote topNote;
        double expected;
    } cases[] = {
        { { 60 }, { 60 }, TopNote::ignored, -48.0 },
        { { 60 }, { 72 }, TopNote::ignored, 64.0 }, // 12 + 4 x 7 + 8 x 3
        { { 60 }, { 66 }, TopNote::ignored, 10.0 }, // past a fourth: 6 + 4 x 1
        { { 60 }, { 70 }, TopNote::ignored, 38.0 }, // past a sixth: 10 + 4 x 5 + 8 x 1
        { { 55, 60, 64, 67 }, { 59, 62, 65, 67 }, TopNote::ignored, -41.0 }, // 4 + 2 + 1 + 0, one shared
        { { 60, 64, 67 }, { 64, 67 }, TopNote::ignored, -78.0 }, // best offset 1 costs 0; 18 for the size, two shared
        { { 67, 60, 60 }, { 72 }, TopNote::ignored, 23.0 }, // cleaned to {60, 67}; 72 aligns with 67
        { {}, { 60 }, TopNote::ignored, 0.0 },
        { { 60 }, {}, TopNote::compared, 0.0 },
        { { 200 }, { 60 }, TopNote::ignored, 0.0 }, // nothing left after cleaning
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (scoreSmoothLaneContinuity (c.current, c.reference, c.topNote), c.expected);
}

TEST (LaneContinuity, CompareTopPenalisesNewPitchClassesUnderAHeldTopNote)
{
    const struct
    {
        Notes current, reference;
        double withoutTop, withTop;
    } cases[] = {
        // Larger current list: every collected distance counts (67 - 60 = 7, 14 x 7).
        { { 60, 64, 67 }, { 64, 67 }, -78.0, 20.0 },
        // Equal sizes: all but the smallest (7 and 3 collected, 14 x 7); 55 shares its class with 67.
        { { 55, 60, 64, 67 }, { 59, 62, 65, 67 }, -41.0, 57.0 },
        // Equal sizes with a single collected distance: no penalty.
        { { 60, 67 }, { 64, 67 }, -44.0, -44.0 },
        // The reference's top note is not held: no penalty.
        { { 60, 64, 65 }, { 64, 67 }, -28.0, -28.0 }, // 18 + (0 + 2) - 48
    };

    for (const auto& c : cases)
    {
        EXPECT_DOUBLE_EQ (scoreSmoothLaneContinuity (c.current, c.reference, TopNote::ignored), c.withoutTop);
        EXPECT_DOUBLE_EQ (scoreSmoothLaneContinuity (c.current, c.reference, TopNote::compared), c.withTop);
    }
}
