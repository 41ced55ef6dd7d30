/*
 * Checks how a row's width is divided among its segments, first on plain numbers and then on real
 * buttons. For the buttons, the caption widths are measured, the row chooses natural or narrowed
 * widths, and the pills are placed from that choice.
 */
#include "editor/CaptionRoom.h"

#include <gtest/gtest.h>

#include <numeric>

// A row of segments shares its width by what the captions need, moving as few boundaries as
// little as it can.

TEST (CaptionRoom, ARowKeepsEqualSharesUntilACaptionNeedsMoreAndTakesItFromTheNearestSpare)
{
    // Each row starts from equal shares, and a short segment takes from its neighbours' spare, the
    // nearest first. With needs 20, 47 and 60 in 144, each starts at 48 and the last lacks 12: its
    // neighbour can give 1, so the first gives 11 and ends at 37.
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

        // An empty row has no segment to carry the width, so its sum is 0 whatever the total.
        if (! c.needed.empty())
        {
            EXPECT_EQ (sum, c.total) << c.what << ": the row keeps its width";
        }
    }
}

TEST (CaptionRoom, ARowOfPillsReadsUnsqueezedWhereItHoldsEveryCaptionAndNarrowsThemOnlyWhereItCannot)
{
    // The output pills as the editor makes them: the ends rounded, the joins connected.
    juce::TextButton all ("All"), bass ("Bass"), body ("Body"), shimmer ("Shimmer");
    all.setConnectedEdges (juce::Button::ConnectedOnRight);
    bass.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    body.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    shimmer.setConnectedEdges (juce::Button::ConnectedOnLeft);
    const std::vector<juce::TextButton*> pills { &all, &bass, &body, &shimmer };

    // Measures each caption for a pill 24 high, squeezed no further than the given scale; 1.0
    // means not at all.
    const auto widthsAt = [&pills] (float narrowest)
    {
        std::vector<int> widths;
        for (auto* pill : pills)
            widths.push_back (CaptionRoom::buttonWidthFor (*pill, 24, narrowest));

        return widths;
    };

    const auto natural = widthsAt (1.0f);
    const auto narrowed = widthsAt (CaptionRoom::minimumScale);
    const auto naturalRow = std::accumulate (natural.begin(), natural.end(), 0);

    // These two preconditions make the row worth testing: equal quarters would squeeze Shimmer,
    // yet shared by need the captions fit.
    ASSERT_GT (natural[3], 202 / 4) << "Shimmer needs more than a quarter of the editor's row to read unsqueezed";
    ASSERT_LE (naturalRow, 202) << "and the row holds every caption unsqueezed";

    // One unit below the natural sum is the first total that no longer fits, so the switch to
    // narrowed widths is tested at its exact edge.
    const struct { const char* what; int total; std::vector<int> needed; } cases[] {
        { "the editor's row", 202, natural },
        { "a row just wide enough", naturalRow, natural },
        { "a row one short: narrowed", naturalRow - 1, narrowed },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (CaptionRoom::naturalWidthsWhereTheyFit (pills, 24, c.total), c.needed) << c.what;

        CaptionRoom::placeRow (pills, c.needed, { 10, 131, c.total, 24 });
        auto x = 10;

        for (size_t i = 0; i < pills.size(); ++i)
        {
            // The width is blanked out here because a pill may get more than it needs; the next
            // check sets its lower limit.
            EXPECT_EQ (pills[i]->getBounds().withWidth (0), juce::Rectangle<int> (x, 131, 0, 24)) << c.what << ": " << pills[i]->getButtonText();
            EXPECT_GE (pills[i]->getWidth(), c.needed[i]) << c.what << ": " << pills[i]->getButtonText();
            // The next pill must start exactly where this one ends, so a gap or an overlap fails.
            x = pills[i]->getRight();
        }

        EXPECT_EQ (x, 10 + c.total) << c.what << ": the row keeps its width";
    }
}
