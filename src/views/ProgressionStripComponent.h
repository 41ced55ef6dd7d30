#pragma once

#include "engine/ChordData.h"
#include "engine/ProgressionTokens.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The strip of the progression's chords. Its owner sets the callbacks once and the lane
    width on every layout. Message thread.
*/
class ProgressionStripComponent : public juce::Component
{
public:
    ProgressionStripComponent() = default;

    std::function<void (int, juce::Component*, juce::Point<int>)> onChordPress;
    std::function<void (int, juce::Component*, juce::Point<int>)> onChordDrag;
    std::function<void (int, juce::Component*, juce::Point<int>)> onChordRelease;
    std::function<void (int)> onChordHover;
    std::function<void (int)> onChordOpen;
    std::function<void (int, juce::Component*, juce::Point<int>)> onChordContextMenu;
    std::function<void()> onAppendChord;

    /** The width over which the chord blocks are laid out. */
    void setLaneWidth (int width)
    {
        if (laneWidth == width)
            return;

        laneWidth = width;
        repaint();
    }

    int getLaneWidth() const noexcept { return laneWidth; }

    /** One compiled chord's place in bars. */
    struct ChordTiming
    {
        float startBars = 0.0f;
        float lengthBars = 0.0f;

        bool operator== (const ChordTiming&) const = default;
    };

    /** Each compiled chord's start and length in bars (512 ticks to the bar). */
    static std::vector<ChordTiming> timingsOf (const std::vector<ChordData>& chords)
    {
        std::vector<ChordTiming> timings;
        timings.reserve (chords.size());

        for (const auto& chord : chords)
            timings.push_back ({ (float) (chord.startTick / 512.0), (float) (chord.lengthTicks / 512.0) });

        return timings;
    }

    std::vector<EditableProgressionToken> tokens;
    std::vector<ChordTiming> chordTimings;
    int hoveredChordIndex = -1;
    int selectedChordIndex = -1;

private:
    int laneWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressionStripComponent)
};
