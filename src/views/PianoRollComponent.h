#pragma once

#include "engine/ChordData.h"
#include "processor/CompiledTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

/** The piano roll of the progression, inside the editor's scrolling viewport. Its owner
    sets the callbacks once and the chords, visible height, output layer mode and add-chord
    column as they change. Message thread.
*/
class PianoRollComponent : public juce::Component
{
public:
    PianoRollComponent() = default;

    std::function<void()> onSizeChanged;
    std::function<void (int, juce::Component*, juce::Point<int>)> onChordPress;
    std::function<void (int, juce::Component*, juce::Point<int>)> onChordDrag;
    std::function<void (int, juce::Component*, juce::Point<int>)> onChordRelease;
    std::function<void (int)> onChordHover;
    std::function<void (int, juce::Component*, juce::Point<int>)> onChordContextMenu;
    std::function<void()> onAppendChord;
    std::function<void()> onAppendChordAfterLast;
    std::function<void (bool)> onAddColumnHover;

    /** Width of the column kept at the right edge for adding a chord. */
    static constexpr int addColumnWidth = 40;

    /** "0 bars", "1 bar", otherwise the number without trailing zeros and " bars". */
    static juce::String formatBarsForDisplay (double bars);

    void setChords (std::vector<ChordData> newChords);
    const std::vector<ChordData>& getChords() const noexcept { return chords; }

    /** Total length of the chords in bars. */
    double getTotalBars() const;

    void setOutputLayerMode (int mode);
    int getOutputLayerMode() const noexcept { return outputLayerMode; }

    void setVisibleHeight (int height) noexcept { visibleHeight = height; }
    int getVisibleHeight() const noexcept { return visibleHeight; }

    /** Sizes the roll for its chords and its visible height. */
    void recalculateSize();

    /** The hint for the hovered chord: its symbol, or empty when none is hovered. */
    juce::String getHoveredChordTip() const;

    bool showsAddChordColumn = false;
    bool addColumnHovered = false;

    int hoveredChordIndex = -1;
    int selectedChordIndex = -1;
    bool hostPlaying = false;

    /** The compiled section the roll shows, the one being viewed; its layer notes are drawn. */
    Compiled::SnapshotPtr shownSnapshot;

    /** While a chord edit draft is shown: its per-chord notes (Bass, Body, Shimmer), drawn in
        place of the shown snapshot's, whose chords the draft has replaced. Empty otherwise.
    */
    std::vector<std::array<std::vector<int>, 3>> previewLayerNotes;

    /** The playhead in bars, negative for none, and the geometry the last paint used, so the
        editor can repaint only the strips around an old and a new playhead.
    */
    double playheadBars = -1.0;
    float playheadOriginX = 0.0f;
    float pixelsPerBar = 0.0f;
    double totalBars = 0.0;
    bool playheadGeometryValid = false;

private:
    std::vector<ChordData> chords;
    int outputLayerMode = 0;
    int visibleHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoRollComponent)
};
