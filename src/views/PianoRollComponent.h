#pragma once

#include "engine/ChordData.h"
#include "processor/CompiledTypes.h"
#include "views/PianoRollGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <span>
#include <vector>

class CadrelleProcessor;

/** The chords of the viewed section as a time line: one column per chord, as wide as the chord
    is long, over semitone rows on which the Bass, Body and Shimmer notes show as coloured
    cells, with a band of chord names pinned to the visible top, a playhead and an add-chord
    column.

    It edits nothing: gestures go out through the callbacks, which the editor assigns once, and
    the editor writes the state members directly, followed by what each change needs (a
    repaint; recalculateSize after chords, previewLayerNotes, outputLayerMode or fitHeight).
    It paints only from what it was given: the layer notes come from the draft's
    previewLayerNotes or else from shownSnapshot. The processor is used for one thing, to stop
    an audition on a release nobody else handles.

    Message thread only.
*/
class PianoRollComponent : public juce::Component
{
public:
    explicit PianoRollComponent (CadrelleProcessor& processorForPreviewStop);

    /** The texts shown above one chord. Empty texts are derived from the chord. */
    struct ChordInfo
    {
        juce::String label;
        juce::String romanNumeral; // or the harmonic-function marker's name
        juce::String duration;
        int scaleFit = 0;          // 0 unknown, 1 inside the selected scale, 2 outside
    };

    /** One chord's notes: Bass, Body, Shimmer. */
    using LayerNotes = std::array<std::vector<int>, 3>;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics& g) override;

    using ChordGesture = std::function<void (int chordIndex, juce::Component* source, juce::Point<int> position)>;

    std::function<void()> onSizeChanged;
    ChordGesture onChordPressed;                  // position in the roll's coordinates
    ChordGesture onChordDragged;                  // the index may be -1
    ChordGesture onChordReleased;
    std::function<void (int chordIndex)> onHoverChanged; // -1 for none; the handler writes hoveredChordIndex
    ChordGesture onContextMenuRequested;          // position on the screen; the index may be -1
    std::function<void()> onEmptyRollClicked;
    std::function<void()> onAddChordClicked;
    std::function<void (bool hovered)> onAddChordHoverChanged;

    int hoveredChordIndex = -1;
    int selectedChordIndex = -1;

    std::vector<ChordData> chords;
    std::vector<ChordInfo> chordInfos; // index-aligned with chords, possibly shorter

    /** While a chord edit draft is shown: per chord, the notes drawn in place of shownSnapshot's,
        whose chords the draft has replaced. Empty otherwise.
    */
    std::vector<LayerNotes> previewLayerNotes;

    /** The compiled section whose chords are shown; its chord i holds the notes of chords[i]. */
    Compiled::SnapshotPtr shownSnapshot;

    int outputLayerMode = 0; // the layers drawn strong; 7 and above draw all three

    /** The playhead in bars, negative for none, and the geometry the last paint used, so the
        editor can repaint only the strips around an old and a new playhead.
    */
    double playheadBars = -1.0;
    float playheadOriginX = 0.0f;
    float pixelsPerBar = 0.0f;
    double totalBars = 0.0;
    bool playheadGeometryValid = false;

    bool hostPlaying = false; // presses and drags wait while the transport runs

    bool bassLegato = false;
    bool bodyLegato = true;
    bool shimmerLegato = true;

    bool showAddChordColumn = false;
    bool addChordColumnHovered = false;
    bool editingEnabled = true; // false for a sync follower: no hover, no presses

    /** The note rows shown, written by recalculateSize. */
    int lowestNote = 0;
    int highestNote = 127;

    /** The height the roll fills when its notes need fewer rows; 0 or less for none. */
    int fitHeight = 0;

    /** Takes the chords and drops the draft's notes. Equal chords while no draft is shown cost
        one comparison and nothing else, since the editor's poll offers them every tick.
    */
    void setChords (const std::vector<ChordData>& newChords);

    /** Chooses the note rows for the chords' notes and sets the height; keeps the position and
        the width, then calls onSizeChanged.
    */
    void recalculateSize();

    /** Tells onAddChordHoverChanged of a change and repaints; an equal value does nothing. */
    void setAddChordColumnHovered (bool hovered);

    /** The chords' summed length in bars as the user reads it; 0 for none. */
    double getTotalBars() const noexcept;

    /** The hovered chord's label, degree and scale fit on one line; empty when none is hovered. */
    juce::String getHoveredChordTip() const;

    /** The chord's entry of chordInfos, completed from the chord where it is empty or missing. */
    ChordInfo getChordInfoForIndex (size_t index, const ChordData& chord) const;

    /** "0 bars", "1 bar", or the count without trailing decimal zeros and " bars"; a whole
        count keeps all its digits however large ("10000002 bars"). The one writer of chord and
        song lengths: the roll's title, the length above each chord and the strip's chips.
    */
    static juce::String formatBarsForDisplay (double bars);

    static constexpr int addColumnWidth = PianoRollGeometry::addColumnWidth;

private:
    using LayerView = std::array<std::span<const int>, 3>;

    /** The notes drawn for chord index: the draft's when it covers the index, else the shown
        snapshot's, else none.
    */
    LayerView layerNotesFor (size_t index) const noexcept;

    PianoRollGeometry::Horizontal horizontal() const noexcept;
    juce::Rectangle<float> addChordColumnArea() const noexcept;
    bool inAddChordColumn (juce::Point<int> point) const noexcept;
    int chordAt (juce::Point<int> point) const noexcept;
    void reportHover (int chordIndex);

    /** A rest is written "R"; any other chord that failed to build is a rejected chord. */
    static bool isRest (const ChordData& chord);

    /** Outside the selected scale, or a harmonic-function marker. */
    bool isMarked (size_t index) const noexcept;

    /** What one paint of a populated roll works out once and each of its steps reads. */
    struct PaintFrame
    {
        PianoRollGeometry::Horizontal horizontal;
        float gridHeight = 1.0f;
        float gridBottom = 0.0f;
        float rowHeight = 1.0f;
        juce::Rectangle<int> clip;

        /** False for a column that cannot reach a pixel of the clip, so a playhead frame that
            repaints two narrow strips skips the chords elsewhere.
        */
        bool touchesClip (float x, float width) const noexcept;
    };

    void paintEmptyFace (juce::Graphics& g);
    void paintBarLines (juce::Graphics& g, const PaintFrame& frame) const;
    void paintColumns (juce::Graphics& g, const PaintFrame& frame) const;
    void paintNoteCells (juce::Graphics& g, const PaintFrame& frame, size_t index) const;
    void paintPlayhead (juce::Graphics& g, const PaintFrame& frame) const;
    void paintHeader (juce::Graphics& g, const PaintFrame& frame) const;
    void drawAddChordColumn (juce::Graphics& g, juce::Rectangle<float> area, float plusSize) const;

    CadrelleProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoRollComponent)
};
