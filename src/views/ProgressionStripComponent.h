#pragma once

#include "engine/ChordData.h"
#include "engine/ProgressionTokens.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The one-row strip of chips, one per progression token and as wide as the token is long,
    laid over the piano roll's chord area so chips and roll columns line up. It edits nothing:
    it reports hover, presses, drags, releases, menu clicks, Return and a press on an empty
    strip, and the editor writes back the tokens, timings, indices and width, repainting after
    each write. The chip layout is a cache rebuilt from those members on every paint and mouse
    event, so only the two indices outlive an event. Message thread only.
*/
class ProgressionStripComponent : public juce::Component
{
public:
    ProgressionStripComponent();

    /** One compiled chord's place in bars. */
    struct ChordTiming
    {
        float startBars = 0.0f;
        float lengthBars = 0.0f;

        bool operator== (const ChordTiming&) const = default;
    };

    /** Each compiled chord's start and length in bars (512 ticks to the bar). */
    static std::vector<ChordTiming> timingsOf (const std::vector<ChordData>& chords);

    /** What a chip says: "Rest", or the token's text before its length, marked "!" in front
        when the grammar could not take the token apart.
    */
    static juce::String labelForToken (const EditableProgressionToken& token);

    /** A chip's length line: "1 bar" within a thousandth of a bar, else the roll's wording. */
    static juce::String lengthTextForBars (float bars);

    /** The written length of a token in bars; an unreadable length counts as 1 bar, a tick
        length as at least a quarter bar, and an index out of range as 1 bar.
    */
    float durationBarsForToken (int index) const;

    /** A written length in bars: a tick count after "T" (at least a quarter bar), else the
        number, anything unreadable or not positive counting as one bar.
    */
    static float barsForDuration (const juce::String& duration);

    /** Rebuilds chipBounds, layoutArea and pixelsPerBar from the tokens, timings and size. */
    void recalculateLayout() const;

    /** The chip under a point of the last layout, or -1 for a gap, the margins or no chip. */
    int chipIndexAt (juce::Point<int> position) const;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

    // Each is skipped while empty. A chip index is -1 where no chip is.
    std::function<void (int, juce::Component*, juce::Point<int>)> onChordPressed;
    std::function<void (int, juce::Component*, juce::Point<int>)> onChordDragged;
    std::function<void (int, juce::Component*, juce::Point<int>)> onChordReleased;
    std::function<void (int)> onHoverChanged;
    std::function<void (int)> onChordActivated;
    std::function<void (int, juce::Component*, juce::Point<int>)> onContextMenuRequested; // screen position
    std::function<void()> onEmptyStripClicked;

    std::vector<EditableProgressionToken> tokens;

    /** Used only while there is exactly one per token; otherwise the written lengths place the
        chips, as they must while a just-edited progression is not compiled yet.
    */
    std::vector<ChordTiming> chordTimings;

    // The layout cache: read it, never write it; recalculateLayout() refreshes it.
    mutable std::vector<juce::Rectangle<int>> chipBounds;
    mutable juce::Rectangle<int> layoutArea;
    mutable float pixelsPerBar = 1.0f;

    /** The width of the piano roll's chord area; 0 or less lays the chips over the strip. */
    int timelineWidth = 0;

    /** Aligns the chips with a chord area of this width; repaints only when it changed. */
    void setLaneWidth (int width);
    int hoveredChordIndex = -1;
    int selectedChordIndex = -1;

    /** False for a sync follower: no hover, no clicks and Return swallowed without acting. */
    bool editingEnabled = true;

private:
    void paintChip (juce::Graphics& g, int index) const;

    // The chips' spans from written lengths, kept so a layout reuses its storage.
    mutable std::vector<ChordTiming> writtenSpans;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressionStripComponent)
};
