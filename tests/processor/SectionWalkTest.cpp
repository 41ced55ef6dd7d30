/*
 * Checks the walk that finds which section, and which pass of it, holds a given beat. The first
 * test counts the length lookups to show that the work depends on the number of sections and not
 * on the distance. The second compares the result with a plain loop that steps through one pass
 * after another, over random songs. Both use a position made of section, queued section and pass
 * start, which the walk updates in place.
 */
#include "processor/SectionWalk.h"
#include "TestSeed.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
    /** Section lengths that count how often the walk asks for one. */
    struct CountedLengths
    {
        std::vector<double> lengths;
        // Mutable because the call operator is const and still has to count.
        mutable long long asked = 0;

        double operator() (int section) const
        {
            ++asked;
            return lengths[(size_t) section];
        }
    };

    /** The walk stepped one pass at a time, as far as the position is from the beat. */
    SectionWalk::Position walkPassByPass (SectionWalk::Position position, double beat, const std::vector<double>& lengths, bool advance)
    {
        const auto count = (int) lengths.size();

        // A pass lasts at least minimumSectionBeats, so the loop moves forward on an empty section
        // too and ends. With <=, a beat exactly on the end of a pass belongs to the next pass.
        while (position.passStartBeat + std::max (lengths[(size_t) position.section], SectionMode::minimumSectionBeats) <= beat)
        {
            // The length has to be added before beginNextPass, which may change position.section.
            position.passStartBeat += std::max (lengths[(size_t) position.section], SectionMode::minimumSectionBeats);
            SectionWalk::beginNextPass (position, count, advance);
        }

        return position;
    }
}

TEST (SectionWalk, WorkDoesNotGrowWithTheDistanceWalked)
{
    // In the last row section 0 plays its 8 beats, then the queued section 1 takes over and loops
    // up to beat 5000, which uses up the queue.
    const struct
    {
        const char* what;
        std::vector<double> lengths;
        int section;
        int queued;
        bool advance;
        double beat;
        int expectedSection;
    } cases[] = {
        { "a looped 64-bar section emptied at beat 250", { 0.0 }, 0, -1, false, 250.0, 0 },
        { "an empty looped section relocated to beat 4000", { 16.0, 0.0 }, 1, -1, false, 4000.0, 1 },
        { "advancing through empty and full sections to beat 10^6", { 4.0, 0.0, 8.0, 0.0 }, 0, -1, true, 1.0e6, 2 },
        { "a queued empty section looped afterwards", { 8.0, 0.0 }, 0, 1, false, 5000.0, 1 },
    };

    for (const auto& c : cases)
    {
        CountedLengths lengths { c.lengths };
        SectionWalk::Position position { c.section, c.queued, 0.0 };

        EXPECT_TRUE (SectionWalk::walkTo (position, c.beat, (int) c.lengths.size(), c.advance, lengths)) << c.what;
        // The limit is 12 lookups for one section and 24 for four, however far away the beat is.
        EXPECT_LE (lengths.asked, 4 * (long long) c.lengths.size() + 8) << c.what;
        EXPECT_EQ (position.section, c.expectedSection) << c.what;
        EXPECT_EQ (position.queuedSection, -1) << c.what;
        EXPECT_LE (position.passStartBeat, c.beat) << c.what;
        // Together with the check above this says that the beat lies inside the pass found: start
        // <= beat < end.
        EXPECT_GT (position.passStartBeat + std::max (c.lengths[(size_t) position.section], SectionMode::minimumSectionBeats), c.beat) << c.what;
    }
}

TEST (SectionWalk, GivesTheAnswersOfAPassByPassWalk)
{
    std::mt19937 random (TestSeed::randomSeed());
    std::uniform_int_distribution<int> sectionCounts (1, 6), bars (0, 4), coin (0, 1);
    std::uniform_real_distribution<double> distances (0.0, 120.0);

    for (int trial = 0; trial < 500; ++trial)
    {
        std::vector<double> lengths ((size_t) sectionCounts (random));

        // Three bars give 12 beats or, with the factor 0.25, 3 beats. Zero bars give an empty
        // section.
        for (auto& length : lengths)
            length = 4.0 * bars (random) * (coin (random) != 0 ? 1.0 : 0.25);

        const auto count = (int) lengths.size();
        const auto advance = coin (random) != 0;
        // The start at beat 2 catches a walk that measures from zero. The queue is either empty,
        // as -1, or any section, the current one included.
        const SectionWalk::Position start { (int) (random() % (unsigned) count), coin (random) != 0 ? (int) (random() % (unsigned) count) : -1, 2.0 };
        const auto beat = start.passStartBeat + distances (random);

        auto walked = start;
        const auto moved = SectionWalk::walkTo (walked, beat, count, advance, [&] (int i) { return lengths[(size_t) i]; });
        const auto expected = walkPassByPass (start, beat, lengths, advance);

        ASSERT_EQ (walked.section, expected.section) << "trial " << trial << " beat " << beat;
        ASSERT_EQ (walked.queuedSection, expected.queuedSection) << "trial " << trial;
        ASSERT_NEAR (walked.passStartBeat, expected.passStartBeat, 1.0e-6) << "trial " << trial;
        // A finished pass moves the start forward by a positive length, so a changed start means
        // the same as at least one pass ended.
        ASSERT_EQ (moved, expected.passStartBeat != start.passStartBeat) << "trial " << trial;
    }
}
