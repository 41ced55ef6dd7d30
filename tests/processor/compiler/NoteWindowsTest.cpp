#include "processor/compiler/LayerVoiceLeading.h"

#include <gtest/gtest.h>

using namespace SectionCompiler;

namespace
{
    using Notes = std::vector<int>;
}

TEST (NoteWindows, UniqueSortedNoteListDropsOutOfRangeValues)
{
    EXPECT_EQ (uniqueSortedNoteList ({ 67, 60, -1, 128, 64, 60, 0, 127 }), (Notes { 0, 60, 64, 67, 127 }));
    EXPECT_TRUE (uniqueSortedNoteList ({}).empty());
}

TEST (NoteWindows, RebaseFoldsEveryPitchClassIntoOneOctave)
{
    const struct
    {
        Notes notes;
        int base;
        Notes expected;
    } cases[] = {
        { { 48, 64, 67 }, 60, { 60, 64, 67 } },
        { { 9 }, 120, { 127 } }, // 120 + 9 is capped
        { { 60, 72, 84 }, 48, { 48 } }, // octaves of one pitch class collapse
        { { -5, 130, 62 }, 60, { 62 } }, // values outside 0..127 are dropped, not folded
        { { 67, 60, 60, 200 }, -1, { 60, 67 } }, // no window: only cleaned up
        { {}, 60, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (rebaseNotesToOctaveWindow (c.notes, c.base), c.expected) << "base " << c.base;
}

TEST (NoteWindows, ConstrainMovesOutsideNotesByWholeOctaves)
{
    const struct
    {
        Notes notes;
        int low, span;
        Notes expected;
    } cases[] = {
        { { 30 }, 48, 24, { 54 } }, // raised two octaves, the fewest that reach the window
        { { 47 }, 48, 24, { 59 } },
        { { 90 }, 48, 24, { 66 } }, // lowered two octaves
        { { 72 }, 48, 24, { 60 } }, // the window's top end is excluded
        { { 100 }, 48, 36, { 76 } },
        { { 48, 71, 60 }, 48, 24, { 48, 60, 71 } }, // inside notes stay
        { { 36, 48 }, 48, 24, { 48 } }, // a moved note may meet an inside one
        { { 1 }, 125, 24, { 126 } }, // raised only to 116, below the low end: the first octave, capped
        { { 10 }, 125, 24, { 127 } },
        { { 67, 60, 60, 300 }, -1, 24, { 60, 67 } }, // no window: only cleaned up
        { {}, 48, 24, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (constrainNotesToVoicingWindow (c.notes, c.low, c.span), c.expected)
            << "low " << c.low << " span " << c.span << " first " << (c.notes.empty() ? -1 : c.notes.front());
}

TEST (NoteWindows, ConstrainWithOctaveSpanFoldsLikeRebase)
{
    const Notes notes { 30, 47, 61, 75, 90, 127 };

    for (const auto span : { 1, 7, 12 })
        for (const auto low : { 0, 48, 60, 120 })
            EXPECT_EQ (constrainNotesToVoicingWindow (notes, low, span), rebaseNotesToOctaveWindow (notes, low))
                << "low " << low << " span " << span;
}

TEST (NoteWindows, ShiftMovesTheWholeClusterOrNothing)
{
    const struct
    {
        Notes notes;
        int octaves, low, span;
        Notes expected;
    } cases[] = {
        { { 60, 64 }, 1, 60, 12, {} }, // 72 leaves the window
        { { 60, 64 }, 1, -1, 12, { 72, 76 } },
        { { 60, 64 }, -1, 48, 24, { 48, 52 } },
        { { 64, 60 }, 1, -1, 12, { 76, 72 } }, // input order kept
        { { 120 }, 1, -1, 12, {} }, // leaves 0..127
        { { 5 }, -1, -1, 12, {} },
        { { 60 }, 0, 60, 0, { 60 } }, // a span below 1 still holds the low end
        { { 61 }, 0, 60, 0, {} },
        { {}, 1, -1, 12, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (shiftNoteClusterByOctaves (c.notes, c.octaves, c.low, c.span), c.expected)
            << "octaves " << c.octaves << " low " << c.low << " span " << c.span;
}
