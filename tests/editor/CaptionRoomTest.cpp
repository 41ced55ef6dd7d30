#include "editor/CaptionRoom.h"

#include <gtest/gtest.h>

// A row of segments shares its width by what the captions need, moving as few boundaries as
// little as it can.

TEST (CaptionRoom, ARowKeepsEqualSharesUntilACaptionNeedsMoreAndTakesItFromTheNearestSpare)
{
    const struct
    {
        const char* what;
        std::vector<int> needed;
        int total;
        std::vector<int> widths;
    } cases[] {
        { "all fit: equal thirds", { 30, 40, 45 }, 144, { 48, 48, 48 } },
        { "rounding left to the last", { 10, 10, 10 }, 100, { 33, 33, 34 } },
        { "the last short: only its own boundary moves", { 31, 41, 51 }, 144, { 48, 45, 51 } },
        { "the first short", { 51, 41, 31 }, 144, { 51, 45, 48 } },
        { "the middle short: the left neighbour first", { 45, 55, 30 }, 144, { 45, 55, 44 } },
        { "the middle short, the left has room", { 30, 55, 30 }, 144, { 41, 55, 48 } },
        { "the neighbour's spare runs out: the next one gives the rest", { 20, 47, 60 }, 144, { 37, 47, 60 } },
        { "no room for every need: nothing is taken from a segment that needs it", { 60, 60, 60 }, 144, { 48, 48, 48 } },
        { "one segment", { 90 }, 80, { 80 } },
        { "no segments", {}, 80, {} },
    };

    for (const auto& c : cases)
    {
        const auto widths = CaptionRoom::shareRow (c.needed, c.total);
        EXPECT_EQ (widths, c.widths) << c.what;

        auto sum = 0;
        for (const auto width : widths)
            sum += width;

        if (! c.needed.empty())
        {
            EXPECT_EQ (sum, c.total) << c.what << ": the row keeps its width";
        }
    }
}
