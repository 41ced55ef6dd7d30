#include "processor/compiler/LayerVoiceLeading.h"

#include <gtest/gtest.h>

using namespace SectionCompiler;

namespace
{
    using Notes = std::vector<int>;
}

TEST (CloseIntervals, OpensClustersByMovingSingleNotes)
{
    const struct
    {
        const char* what;
        Notes notes, previous;
        int windowLow, windowSpan, target;
        Notes expected;
    } cases[] = {
        { "an octave window cannot move anything", { 73, 60, 62 }, {}, 60, 12, -1, { 60, 61, 62 } },
        { "a single note is only constrained", { 30 }, {}, 48, 24, -1, { 54 } },
        { "no seconds: unchanged", { 60, 64, 67 }, { 50 }, 60, 24, -1, { 60, 64, 67 } },
        // Without a window every move counts; lifting 60 and dropping 61 tie at 44, the earlier wins.
        { "no window: the earlier of equal moves", { 60, 61 }, {}, -1, 24, -1, { 61, 72 } },
        // Lifting 62 clears both seconds at once (closeness 0) and wins over smaller moves.
        { "the lowest closeness wins first", { 60, 62, 64 }, {}, 60, 24, -1, { 60, 64, 74 } },
        // Lifting 60 costs 4 x 6 + 2 x 10 = 44, lifting 61 costs 24 + 2 x 12 = 48.
        { "equal closeness: the move nearest the start", { 60, 61 }, {}, 60, 24, -1, { 61, 72 } },
        // Against a previous 73 the second lift holds a common note: -30 + 48 beats 19 + 44.
        { "equal closeness: the move nearest the previous chord", { 60, 61 }, { 73 }, 60, 24, -1, { 60, 73 } },
        // Lifting 60 and dropping 61 both score 44; a key note below tips it to the lower list.
        { "equal moves: the earlier", { 60, 61 }, {}, 48, 36, -1, { 61, 72 } },
        { "equal moves: the one nearer the key note", { 60, 61 }, {}, 48, 36, 40, { 49, 60 } },
        // Pass 1: 61 drops to 49 (closeness 1, the earlier of two equal trials);
        // pass 2: 60 rises to 72 (closeness 0).
        { "several passes", { 60, 61, 62 }, {}, 48, 36, -1, { 49, 62, 72 } },
        // Pass 1 leaves 60-62-73; every further move would make a new semitone.
        { "stops when no move lowers the closeness", { 60, 61, 62 }, {}, 60, 24, -1, { 60, 62, 73 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (resolveSameLineCloseIntervals (c.notes, c.previous, c.windowLow, c.windowSpan, c.target), c.expected) << c.what;
}
