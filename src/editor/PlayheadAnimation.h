#pragma once

#include "processor/PlaybackStatus.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The arithmetic of the moving playhead, apart from the editor so it can be checked and timed
    alone. Pure functions: any thread.
*/
namespace PlayheadAnimation
{
    /** Where playback stands in the viewed section, in beats, or -1 when the playhead is not
        shown there. The position is carried forward by the time since the audio thread
        published it, never by more than two blocks and 50 ms.
    */
    double beatsInViewedSection (const PlaybackStatus::Values& status, int viewedSection, double nowMs) noexcept;

    /** What the roll's last paint recorded of its horizontal scale. */
    struct Geometry
    {
        float originX = 0.0f;
        float pixelsPerBar = 0.0f;
        double totalBars = 0.0;
        bool valid = false;
    };

    /** The areas of a roll of the given size to repaint when the playhead moves between two
        positions in bars (negative: none): a 12 px strip around each, or the whole roll when
        the geometry is unknown. Empty rectangles need no repaint.
    */
    std::array<juce::Rectangle<int>, 2> repaintAreas (const Geometry& geometry, juce::Rectangle<int> roll,
                                                      double oldBars, double newBars) noexcept;
}
