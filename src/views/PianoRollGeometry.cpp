/*
 * Turns chord times and the roll's size into pixel positions, and points back into chords.
 * horizontalOf comes first: the scale it returns feeds both barLinesBetween and chordAt, so lines,
 * columns and hit tests agree only when they are given the same one. Nothing is kept between
 * calls.
 */
#include "PianoRollGeometry.h"

#include <cmath>
#include <limits>

namespace PianoRollGeometry
{
    Horizontal horizontalOf (const std::vector<ChordData>& chords, int width, bool addColumnShown) noexcept
    {
        double ticks = 0.0;
        for (const auto& chord : chords)
            ticks += chord.lengthTicks;

        Horizontal horizontal;
        const auto columnWidth = addColumnShown ? juce::jmin (width, addColumnWidth) : 0;
        // At least 1 px stays even when the add column takes the whole width, so the scale remains
        // positive. With 840 px, the column shown and 8 bars, 800 px are shared at 100 px per bar.
        horizontal.usableWidth = juce::jmax (width - columnWidth, 1);
        horizontal.totalBars = juce::jmax (ticks / Ticks::perBar, 1.0);
        horizontal.pixelsPerBar = (float) (horizontal.usableWidth / horizontal.totalBars);
        return horizontal;
    }

    BarLines barLinesBetween (const Horizontal& horizontal, float left, float right) noexcept
    {
        constexpr double clearSpacing = 2.0; // a 1 px line, then a pixel of the column
        const auto pixelsPerBar = (double) horizontal.pixelsPerBar;
        BarLines lines;

        // A scale of zero puts every bar at x 0; past float's range a bar has no pixel either.
        if (! (pixelsPerBar > 0.0) || ! (horizontal.totalBars <= std::numeric_limits<float>::max()))
            return lines;

        // Exact doublings: no more than float's exponent range of them.
        while (lines.step * pixelsPerBar < clearSpacing)
            lines.step *= 2.0;

        const auto spacing = lines.step * pixelsPerBar;
        const auto lastLine = std::floor (horizontal.totalBars / lines.step);
        // Takes a line's number counted in steps and returns its bar, clamped so that a span
        // beyond the song still yields an existing line.
        const auto lineAt = [&] (double line) { return juce::jlimit (0.0, lastLine, line) * lines.step; };

        // A line covers the pixel from its x to x + 1.
        lines.first = lineAt (std::floor (((double) left - 1.0) / spacing));
        lines.last = lineAt (std::ceil ((double) right / spacing));
        return lines;
    }

    juce::Rectangle<float> addChordColumnArea (int width, int height, bool shown, bool hasChords) noexcept
    {
        if (! shown)
            return {};

        // The box keeps 10 px clear on each side, 46 being headerTop plus 10: a roll 300 px high
        // gets a box 244 px high, ending at 290.
        if (! hasChords)
            return { 10.0f, 46.0f, (float) juce::jmax (width - 20, 0), (float) juce::jmax (juce::jmax (height - headerTop, 0) - 20, 0) };

        if (width <= 0)
            return {};

        const auto columnWidth = juce::jmin (width, addColumnWidth);
        return { (float) (width - columnWidth), (float) headerTop, (float) columnWidth, (float) juce::jmax (height - headerTop, 1) };
    }

    bool containsPoint (juce::Rectangle<float> area, juce::Point<int> point) noexcept
    {
        const auto x = (float) point.x, y = (float) point.y;
        return area.getWidth() > 0.0f && area.getHeight() > 0.0f
            && area.getX() <= x && x < area.getRight() && area.getY() <= y && y < area.getBottom();
    }

    int chordAt (const std::vector<ChordData>& chords, const Horizontal& horizontal, juce::Point<int> point) noexcept
    {
        if (point.y < headerTop)
            return -1;

        const auto x = (float) point.x;

        for (size_t index = 0; index < chords.size(); ++index)
        {
            const auto left = horizontal.xOf (chords[index]);

            // The right edge is excluded, so a point where two columns meet belongs to the later
            // one. A point in a gap between chords matches neither.
            if (left <= x && x < left + horizontal.widthOf (chords[index]))
                return (int) index;
        }

        return -1;
    }
}
