#pragma once

#include "engine/ChordData.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Where the piano roll's parts lie, shared by its painting and its mouse handling so that both
    agree to the pixel. Pure functions of their arguments: any thread.
*/
namespace PianoRollGeometry
{
    inline constexpr int headerTop = 36;       // above it the editor lays the roll's title row
    inline constexpr int headerHeight = 42;    // the chord names, pinned to the visible top
    inline constexpr int gridTop = headerTop + headerHeight;
    inline constexpr int rowPixels = 8;        // one semitone at the roll's natural height
    inline constexpr int addColumnWidth = 40;

    /** The horizontal scale: the chords share the width left of the add-chord column in
        proportion to their lengths, and a progression shorter than a bar still spans one bar.
    */
    struct Horizontal
    {
        int usableWidth = 1;
        double totalBars = 1.0;
        float pixelsPerBar = 1.0f;

        float xOf (const ChordData& chord) const noexcept { return (float) (chord.startTick / Ticks::perBar) * pixelsPerBar; }
        float widthOf (const ChordData& chord) const noexcept { return (float) (chord.lengthTicks / Ticks::perBar) * pixelsPerBar; }
    };

    /** The sum of the lengths counts, not the end of the last chord, so gaps never widen it. */
    Horizontal horizontalOf (const std::vector<ChordData>& chords, int width, bool addColumnShown) noexcept;

    /** The bars whose lines a paint draws: first, first + step, ... up to last, both drawn. */
    struct BarLines
    {
        double first = 0.0;
        double last = 0.0;
        double step = 1.0;

        bool operator== (const BarLines&) const = default;
    };

    /** The bar lines that reach the pixels from left to right, and at most one more on each
        side. Every bar has its line while neighbouring lines stay a pixel apart; narrower bars
        share one line per second, fourth, eighth... bar, the shortest such step that keeps the
        lines apart. So a paint draws no more lines than its span has room for, however many
        bars the song holds. A fractional last bar gets no closing line, and a song too long for
        the scale to place its bars at all shows only the line of bar 0.
    */
    BarLines barLinesBetween (const Horizontal& horizontal, float left, float right) noexcept;

    /** The add-chord column: the large box of an empty roll or the strip at the right end of a
        populated one; an empty rectangle when it is not shown or the roll has no width.
    */
    juce::Rectangle<float> addChordColumnArea (int width, int height, bool shown, bool hasChords) noexcept;

    /** Whether the point lies in an area of positive size, its right and bottom edges excluded. */
    bool containsPoint (juce::Rectangle<float> area, juce::Point<int> point) noexcept;

    /** The first chord in list order whose column holds the point; -1 above the header or when
        none does.
    */
    int chordAt (const std::vector<ChordData>& chords, const Horizontal& horizontal, juce::Point<int> point) noexcept;
}
