#include "processor/compiler/LayerVoiceLeading.h"

#include <gtest/gtest.h>

using namespace SectionCompiler;

namespace
{
    using Notes = std::vector<int>;
}

TEST (LayerVoiceLeading, BassNotes)
{
    const struct
    {
        const char* what;
        Notes notes, previous;
        int target, windowLow;
        Notes expected;
    } cases[] = {
        { "empty", {}, { 60 }, -1, 60, {} },
        { "only values outside 0..127", { 140 }, {}, -1, 60, {} },
        { "first chord, no key: the folded notes", { 43, 50 }, {}, -1, 60, { 62, 67 } },
        { "an octave window admits only the folded octave", { 43 }, { 48 }, 36, 60, { 67 } },
        // No window: 48 costs 3.5 x 12 + 0.5 = 42.5; staying at 60 costs 24 + 15 + 10.8 + 35 + 33 = 117.8.
        { "no window: follows the previous bass down", { 60 }, { 48 }, -1, -1, { 48 } },
        { "no window, no previous: stays", { 64, 67 }, {}, -1, -1, { 64, 67 } },
        // Without a previous chord 36 still costs 96 at 60 against 99.5 at 48.
        { "a far key note alone does not move it", { 60 }, {}, 36, -1, { 60 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (voiceLeadBassNotes (c.notes, c.previous, c.target, c.windowLow), c.expected) << c.what;
}

TEST (LayerVoiceLeading, BodyNotes)
{
    const struct
    {
        const char* what;
        Notes notes, previous;
        InversionType voicing;
        int target, windowLow, windowSpan;
        Notes expected;
    } cases[] = {
        { "empty", {}, { 60 }, InversionType::smooth, -1, 60, 12, {} },
        { "Smooth in its octave window keeps the folded notes", { 52, 67, 72 }, { 50, 53, 57 }, InversionType::smooth, 64, 60, 12, { 60, 64, 67 } },
        { "five notes in an octave window keep the folded notes", { 60, 62, 64, 67, 71 }, { 48 }, InversionType::smooth, -1, 60, 12, { 60, 62, 64, 67, 71 } },
        // Best of the eight: 60-67-76 (9.7) against 60-64-79 (16.6) and 64-72-79 (19.6); the close
        // triad pays 68 for being far narrower than a tenth.
        { "Bassist spreads a first chord towards a tenth", { 60, 64, 67 }, {}, InversionType::bassist, -1, 60, 24, { 60, 67, 76 } },
        // 55-60 keeps the common tone: continuity -44 plus 0.2 x 51.9, against 60-67 at 8 + 0.2 x 16.3.
        { "Smooth without a window keeps a common tone", { 60, 67 }, { 55, 64 }, InversionType::smooth, -1, -1, -1, { 55, 60 } },
        // 60-64-67-74 (5.25 + 2.1 + 4) beats 60-62-67-76 (5.25 + 2.7 + 6 for the whole tone).
        { "Bassist avoids a whole tone", { 60, 62, 64, 67 }, {}, InversionType::bassist, -1, 60, 24, { 60, 64, 67, 74 } },
        // 60-67-69-76 (5.25 + 2.1 + 6) beats 60-64-69-79 (5.25 + 3.0 for reaching 10 above 69 + 6 for the span).
        { "Bassist keeps the top close to the chord's", { 60, 64, 67, 69 }, {}, InversionType::bassist, -1, 60, 24, { 60, 67, 69, 76 } },
        // 64-72-79 (19.6 + 3 x 12.33) against 60-67-76 (9.7 + 3 x 16.33).
        { "a high key note lifts the Bassist body", { 60, 64, 67 }, {}, InversionType::bassist, 84, 60, 24, { 64, 72, 79 } },
        // 60-65-69 would lie closest to the previous notes but drops its top 10 below 79 (5.5 x 4).
        { "Smooth without a window keeps the top voice near", { 65, 69, 72 }, { 60, 64, 71, 79 }, InversionType::smooth, -1, -1, -1, { 60, 69, 77 } },
        // Five notes move as a block: an octave down lands on the previous chord (-240 + 0.2 x 30.5).
        { "Smooth cluster follows the previous chord", { 60, 62, 64, 65, 67 }, { 48, 50, 52, 53, 55 }, InversionType::smooth, -1, -1, -1, { 48, 50, 52, 53, 55 } },
        // Six notes without a window give 15625 combinations: one note is lifted, the one that
        // makes the span exactly 16.
        { "Bassist over the combination limit lifts one note", { 48, 50, 52, 53, 55, 57 }, {}, InversionType::bassist, -1, -1, -1, { 48, 50, 53, 55, 57, 64 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (voiceLeadBodyNotes (c.notes, c.previous, c.voicing, c.target, c.windowLow, c.windowSpan), c.expected) << c.what;
}

TEST (LayerVoiceLeading, BassistBodyStaysInsideItsTwoOctaves)
{
    const std::vector<Notes> chords { { 60, 64, 67 }, { 62, 65, 69, 72 }, { 55, 59, 62, 65 }, { 60, 64, 67, 71 }, { 57, 60, 64 } };
    Notes previous;

    for (const auto& chord : chords)
    {
        const auto body = voiceLeadBodyNotes (chord, previous, InversionType::bassist, 60, 60, 24);

        ASSERT_EQ (body.size(), rebaseNotesToOctaveWindow (chord, 60).size());

        for (const auto note : body)
        {
            EXPECT_GE (note, 60);
            EXPECT_LT (note, 84);
        }

        previous = body;
    }
}
