/*
 * Estimates the playhead's present beat from the last published playback status, and works out
 * which parts of the roll to repaint when it moves. Negative positions mean no playhead in both
 * halves, so a hidden playhead yields an empty strip.
 */
#include "PlayheadAnimation.h"

#include <cmath>

namespace PlayheadAnimation
{
    namespace
    {
        constexpr double extrapolationSlackSeconds = 0.05;
        constexpr int stripHalfWidth = 6;

        juce::Rectangle<int> stripAround (const Geometry& geometry, juce::Rectangle<int> roll, double bars) noexcept
        {
            if (bars < 0.0)
                return {};

            // Positions past the end wrap round: bar 9 of 8 is drawn at bar 1.
            const auto offset = geometry.totalBars > 0.0 ? std::fmod (bars, geometry.totalBars) : bars;
            const auto x = (int) std::lround (geometry.originX + (float) offset * geometry.pixelsPerBar);
            const auto left = juce::jmax (0, x - stripHalfWidth);
            const auto right = juce::jmin (roll.getWidth(), x + stripHalfWidth);

            return right > left ? juce::Rectangle<int> (left, 0, right - left, roll.getHeight()) : juce::Rectangle<int>();
        }
    }

    double beatsInViewedSection (const PlaybackStatus::Values& status, int viewedSection, double nowMs) noexcept
    {
        // The negated comparison also rejects a NaN length, which a plain <= 0.0 test would let
        // through to fmod.
        if (status.sectionIndex < 0 || status.sectionIndex != viewedSection || ! std::isfinite (status.beatInSection)
            || status.beatInSection < 0.0 || ! (status.sectionLengthBeats > 0.0))
            return -1.0;

        const auto elapsed = (nowMs - status.publishedAtMs) / 1000.0;
        const auto limit = 2.0 * juce::jmax (status.blockSeconds, 0.0) + extrapolationSlackSeconds;
        // Blocks of 0.01 s allow 0.07 s at most; a publish time later than nowMs counts as no time
        // elapsed.
        const auto dt = juce::jlimit (0.0, limit, std::isfinite (elapsed) ? elapsed : 0.0);
        const auto rate = status.beatsPerSecond > 0.0 && std::isfinite (status.beatsPerSecond) ? status.beatsPerSecond : 0.0;

        auto beats = std::fmod (status.beatInSection + rate * dt, status.sectionLengthBeats);
        if (beats < 0.0)
            beats += status.sectionLengthBeats;

        return beats;
    }

    std::array<juce::Rectangle<int>, 2> repaintAreas (const Geometry& geometry, juce::Rectangle<int> roll,
                                                      double oldBars, double newBars) noexcept
    {
        // Without a valid scale no strip can be located, so the whole roll is returned.
        if (! geometry.valid)
            return { roll.withZeroOrigin(), {} };

        return { stripAround (geometry, roll, oldBars), stripAround (geometry, roll, newBars) };
    }
}
