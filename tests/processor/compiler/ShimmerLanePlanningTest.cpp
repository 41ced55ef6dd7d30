#include "processor/compiler/ShimmerLanePlanning.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace SectionCompiler;

namespace
{
    using Notes = std::vector<int>;

    std::vector<Notes> notesOf (const std::vector<ShimmerLaneCandidate>& candidates)
    {
        std::vector<Notes> notes;

        for (const auto& candidate : candidates)
            notes.push_back (candidate.notes);

        return notes;
    }
}

TEST (ShimmerLanePlanning, CandidateScores)
{
    const struct
    {
        const char* what;
        Notes candidate, reference;
        InversionType type;
        int target;
        double expected;
    } cases[] = {
        { "empty candidate", {}, { 60 }, InversionType::smooth, 60, 0.0 },
        { "distance from the reference", { 48, 52, 55 }, { 60, 64, 67 }, InversionType::smooth, -1, 18.0 },
        { "pull to the key note", { 60 }, { 60 }, InversionType::guitarist, 64, 1.4 },
        { "empty reference counts as mean 0", { 2 }, {}, InversionType::guitarist, -1, 3.0 },
        { "two-note fifth: no width penalty", { 60, 67 }, { 60, 67 }, InversionType::guitarist, -1, 0.0 },
        { "two-note major sixth", { 60, 69 }, { 60, 69 }, InversionType::guitarist, -1, 8.0 },
        { "two-note major sixth, Pianist", { 60, 69 }, { 60, 69 }, InversionType::pianist, -1, 4.0 },
        { "two-note major sixth, Bassist", { 60, 69 }, { 60, 69 }, InversionType::bassist, -1, 4.0 },
        { "two-note major sixth, Smooth", { 60, 69 }, { 60, 69 }, InversionType::smooth, -1, 16.0 },
        { "two-note major sixth, Jazz", { 60, 69 }, { 60, 69 }, InversionType::jazz, -1, 16.0 },
        { "major second between neighbours", { 60, 62, 67 }, { 60, 62, 67 }, InversionType::guitarist, -1, 18.0 },
        { "wider than an octave", { 48, 64, 67 }, { 60, 64, 67 }, InversionType::guitarist, -1, 6.0 + 36.0 + 70.0 },
        { "Smooth: wider than the reference", { 60, 67 }, { 60, 64 }, InversionType::smooth, -1, 2.25 + 6.0 },
        { "Smooth: narrower than the reference", { 60, 64 }, { 60, 67 }, InversionType::smooth, -1, 2.25 - 3.75 },
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (scoreShimmerLaneCandidate (c.candidate, c.reference, c.type, c.target), c.expected) << c.what;
}

TEST (ShimmerLanePlanning, TriadCandidatesInSmoothAndPlayerWindows)
{
    const auto smooth = generateShimmerLaneCandidates ({ 60, 64, 67 }, InversionType::smooth, -1, 48, 36);

    ASSERT_EQ (smooth.size(), 10u);
    EXPECT_EQ (smooth[0].notes, (Notes { 60, 64, 67 }));
    EXPECT_DOUBLE_EQ (smooth[0].score, 0.0);
    EXPECT_EQ (smooth[1].notes, (Notes { 48, 52, 55 })); // equal scores: the lower notes first
    EXPECT_DOUBLE_EQ (smooth[1].score, 18.0);
    EXPECT_EQ (smooth[2].notes, (Notes { 72, 76, 79 }));
    EXPECT_DOUBLE_EQ (smooth[2].score, 18.0);
    EXPECT_TRUE (std::is_sorted (smooth.begin(), smooth.end(), [] (const auto& a, const auto& b)
                                 { return a.score < b.score; }));

    const auto player = generateShimmerLaneCandidates ({ 60, 64, 67 }, InversionType::guitarist, -1, 48, 24);

    EXPECT_EQ (notesOf (player), (std::vector<Notes> { { 60, 64, 67 }, { 48, 52, 55 }, { 48, 64, 67 }, { 48, 52, 67 } }));
    ASSERT_EQ (player.size(), 4u);
    EXPECT_DOUBLE_EQ (player[2].score, 112.0);
    EXPECT_DOUBLE_EQ (player[3].score, 118.0);
}

TEST (ShimmerLanePlanning, CandidateEdgeCases)
{
    const struct
    {
        const char* what;
        Notes notes;
        InversionType type;
        int windowLow, windowSpan;
        std::vector<Notes> expected;
    } cases[] = {
        { "no notes: one empty candidate", {}, InversionType::smooth, 48, 36, { {} } },
        { "semitones are never a candidate", { 60, 61 }, InversionType::smooth, 48, 36, { { 48, 61 }, { 60, 73 }, { 48, 73 } } },
        { "nothing fits: the constrained notes", { 60, 61 }, InversionType::guitarist, 60, 12, { { 60, 61 } } },
        // With a span below 2 the window holds its low end only; 52 folds to 52 and has no place.
        { "a note with no place: the constrained notes", { 64 }, InversionType::guitarist, 48, 1, { { 52 } } },
        // Five notes move only as a block; an octave up leaves the window.
        { "five notes shift as a whole", { 60, 64, 67, 71, 74 }, InversionType::smooth, 48, 36, { { 60, 64, 67, 71, 74 }, { 48, 52, 55, 59, 62 } } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (notesOf (generateShimmerLaneCandidates (c.notes, c.type, -1, c.windowLow, c.windowSpan)), c.expected) << c.what;
}

TEST (ShimmerLanePlanning, CandidateListIsCappedAndOrdered)
{
    // Without a window each note has seven octave options: far more than 64 combinations.
    const auto candidates = generateShimmerLaneCandidates ({ 50, 57, 64, 71 }, InversionType::smooth, 60, -1, 36);

    ASSERT_EQ (candidates.size(), 64u);

    for (size_t i = 1; i < candidates.size(); ++i)
    {
        const auto& a = candidates[i - 1];
        const auto& b = candidates[i];
        EXPECT_TRUE (a.score < b.score || (a.score == b.score && a.notes < b.notes)) << i;
    }

    EXPECT_EQ (candidates.front().notes, (Notes { 50, 57, 64, 71 }));
}

TEST (ShimmerLanePlanning, PathFollowsTheLineAcrossChords)
{
    const struct
    {
        const char* what;
        std::vector<Notes> lanes;
        std::vector<Notes> expected;
    } cases[] = {
        { "empty input", {}, {} },
        { "one chord: its best candidate", { { 60, 64, 67 } }, { { 60, 64, 67 } } },
        { "identical chords stay put", { { 60, 64, 67 }, { 60, 64, 67 } }, { { 60, 64, 67 }, { 60, 64, 67 } } },
        // 72 then 60 costs 180 to move; holding 60 (18 - 72) or 72 (-72 + 18) both total -54, and
        // the tie goes to the last chord's first candidate, 60.
        { "a chord leaves its own best to hold a note", { { 72 }, { 60 } }, { { 60 }, { 60 } } },
        // The empty last chord sees 60 and 72 of the chord before at the same cost: the first wins.
        { "equal predecessors: the first", { { 72 }, { 60 }, {} }, { { 60 }, { 60 }, {} } },
        // C up an octave holds 72 and 76 into A minor and keeps E in E major's lane (-102), where
        // the A minor down an octave would hold 60 and 64 but leap into E major (-96).
        { "C Am E: a held pitch class counts", { { 60, 64, 67 }, { 69, 72, 76 }, { 64, 68, 71 } }, { { 72, 76, 79 }, { 69, 72, 76 }, { 64, 68, 71 } } },
        // Cmaj7 up an octave holds 72 and 76 into Fmaj7 (26 - 45 + 8), against 8 + 9 + 8 staying low.
        { "Cmaj7 Fmaj7: held notes", { { 60, 64, 67, 71 }, { 65, 69, 72, 76 } }, { { 72, 76, 79, 83 }, { 65, 69, 72, 76 } } },
        // Staying costs 7; dropping G7 to 55-62 to hold 62 costs 18 + 15 + 15 - 48 + 7 + 2 x 16 - 24 = 15.
        { "G7 Dm: the lowest voice does not leap", { { 67, 74 }, { 62, 69 } }, { { 67, 74 }, { 62, 69 } } },
        { "Cmaj7 F: the highest voice does not leap", { { 60, 67 }, { 65, 72 } }, { { 60, 67 }, { 65, 72 } } },
        // An empty lane costs nothing to enter or leave, so its neighbours are planned alone.
        { "an empty lane separates its neighbours", { { 72 }, {}, { 60 } }, { { 72 }, {}, { 60 } } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (planShimmerLanePath (c.lanes, InversionType::smooth, -1, 48, 36), c.expected) << c.what;
}
