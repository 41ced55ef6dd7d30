#include "PianoRollGeometry.h"

namespace PianoRollGeometry
{
    Horizontal horizontalOf (const std::vector<ChordData>& chords, int width, bool addColumnShown) noexcept
    {
        double ticks = 0.0;
        for (const auto& chord : chords)
            ticks += chord.lengthTicks;

        Horizontal horizontal;
        const auto columnWidth = addColumnShown ? juce::jmin (width, addColumnWidth) : 0;
        horizontal.usableWidth = juce::jmax (width - columnWidth, 1);
        horizontal.totalBars = juce::jmax (ticks / Ticks::perBar, 1.0);
        horizontal.pixelsPerBar = (float) (horizontal.usableWidth / horizontal.totalBars);
        return horizontal;
    }

    juce::Rectangle<float> addChordColumnArea (int width, int height, bool shown, bool hasChords) noexcept
    {
        if (! shown)
            return {};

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

            if (left <= x && x < left + horizontal.widthOf (chords[index]))
                return (int) index;
        }

        return -1;
    }
}
