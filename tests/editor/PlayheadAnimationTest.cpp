/*
 * Checks the two calculations behind the moving playhead, with plain values and no window. One
 * carries the last published beat forward to the present time and gives -1 when the viewed section
 * has no playhead to show. The other turns the old and new positions, in bars, into the strips to
 * repaint. Both are run through tables that start from one ordinary case and vary it.
 */
#include "editor/PlayheadAnimation.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    constexpr double endless = std::numeric_limits<double>::infinity();
    constexpr double publishedAt = 1000.0;

    /** Section 0 at beat 2 of 8, 120 bpm, 10 ms blocks, published at 1000 ms. */
    PlaybackStatus::Values playing()
    {
        // 120 bpm is 2 beats a second, so 20 ms carry the position from beat 2.0 to 2.04.
        return { 0, 2.0, 8.0, 2.0, 0.01, publishedAt };
    }
}

TEST (PlayheadAnimation, BeatsInTheViewedSection)
{
    struct Case
    {
        const char* name;
        PlaybackStatus::Values status;
        int viewed;
        double nowMs;
        double expected;
    };

    // Works on a fresh copy of the ordinary status, so a case differs from it only in the field it
    // changes.
    const auto with = [] (auto change)
    {
        auto status = playing();
        change (status);
        return status;
    };

    // The time carried forward stops at two blocks plus 50 ms: 0.02 + 0.05 = 0.07 s, or 0.14
    // beats. With a negative block length only the 50 ms count, giving 2.1. From 7.95, 50 ms lead
    // to 8.05, which wraps to 0.05 in a section of 8 beats.
    const Case cases[] {
        { "just published", playing(), 0, publishedAt, 2.0 },
        { "carried forward by the time since", playing(), 0, publishedAt + 20.0, 2.04 },
        { "an old block moves two blocks and 50 ms at most", playing(), 0, publishedAt + 10000.0, 2.0 + 2.0 * 0.07 },
        { "a clock behind the block does not go back", playing(), 0, publishedAt - 500.0, 2.0 },
        { "a time that is no number does not move it", playing(), 0, notANumber, 2.0 },
        { "past the end it wraps into the section", with ([] (auto& s) { s.beatInSection = 7.95; }), 0, publishedAt + 50.0, 0.05 },
        { "tempo 0 freezes", with ([] (auto& s) { s.beatsPerSecond = 0.0; }), 0, publishedAt + 60.0, 2.0 },
        { "an endless tempo freezes", with ([] (auto& s) { s.beatsPerSecond = endless; }), 0, publishedAt + 60.0, 2.0 },
        { "a negative block length leaves the 50 ms", with ([] (auto& s) { s.blockSeconds = -1.0; }), 0, publishedAt + 10000.0, 2.1 },
        { "no section plays", with ([] (auto& s) { s.sectionIndex = -1; }), -1, publishedAt, -1.0 },
        { "another section plays", playing(), 1, publishedAt, -1.0 },
        { "a negative position", with ([] (auto& s) { s.beatInSection = -0.5; }), 0, publishedAt, -1.0 },
        { "a position that is no number", with ([] (auto& s) { s.beatInSection = notANumber; }), 0, publishedAt, -1.0 },
        { "an endless position", with ([] (auto& s) { s.beatInSection = endless; }), 0, publishedAt, -1.0 },
        { "a section of no length", with ([] (auto& s) { s.sectionLengthBeats = 0.0; }), 0, publishedAt, -1.0 },
        { "a length that is no number", with ([] (auto& s) { s.sectionLengthBeats = notANumber; }), 0, publishedAt, -1.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (PlayheadAnimation::beatsInViewedSection (c.status, c.viewed, c.nowMs), c.expected, 1e-9) << c.name;
}

TEST (PlayheadAnimation, RepaintAreasAreStripsAroundBothPlayheads)
{
    using Geometry = PlayheadAnimation::Geometry;
    using Area = juce::Rectangle<int>;

    // The roll lies away from the origin on purpose: the expected areas start at 0, so they are in
    // the roll's own coordinates.
    const Area roll { 5, 7, 300, 100 };
    const Geometry scale { 10.0f, 100.0f, 4.0, true };

    struct Case
    {
        const char* name;
        Geometry geometry;
        double oldBars, newBars;
        Area expectedOld, expectedNew;
    };

    // Bar 1 lies at 10 + 1 * 100 = 110, and its strip runs 6 px to either side, from 104 to 116.
    // At the right edge, 10 + 3 * 95 = 295 would reach 301 and is cut at 300, leaving 11 px. Bar 5
    // of 4 wraps to bar 1.
    const Case cases[] {
        { "unknown geometry repaints the whole roll", { 10.0f, 100.0f, 4.0, false }, 1.0, 2.0, { 0, 0, 300, 100 }, {} },
        { "a 12 px strip around each", scale, 1.0, 2.0, { 104, 0, 12, 100 }, { 204, 0, 12, 100 } },
        { "clipped at the left edge", { 2.0f, 100.0f, 4.0, true }, 0.0, -1.0, { 0, 0, 8, 100 }, {} },
        { "clipped at the right edge", { 10.0f, 95.0f, 4.0, true }, -1.0, 3.0, {}, { 289, 0, 11, 100 } },
        { "past the roll's bars it wraps", scale, 5.0, -1.0, { 104, 0, 12, 100 }, {} },
        { "none for negative bars", scale, -1.0, -0.25, {}, {} },
        { "none wholly outside the roll", { 400.0f, 100.0f, 4.0, true }, 0.0, 0.5, {}, {} },
    };

    for (const auto& c : cases)
    {
        const auto areas = PlayheadAnimation::repaintAreas (c.geometry, roll, c.oldBars, c.newBars);
        EXPECT_EQ (areas[0], c.expectedOld) << c.name;
        EXPECT_EQ (areas[1], c.expectedNew) << c.name;
    }
}
