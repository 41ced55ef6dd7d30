/*
 * Gives each child of the popover its bounds and stores the two rectangles that paint() needs for
 * the length control. resized() places the header first, since it stays when there is no token,
 * then derives one centred column that the chord button, the bottom row and the controls of the
 * active face share. Rows are cut from the right or split into cells, and both ways shrink
 * controls when space runs out. The face that is not shown gets empty bounds.
 */
#include "ChordEditPopover.h"

#include "kit/widgets/TextWidth.h"

#include <algorithm>

// Where every child sits: arithmetic on the popover's width alone. Hidden children keep their
// places too, so showing one never needs a new layout; the empty state clears them all.

namespace
{
    constexpr int margin = 25;
    constexpr int maxColumnWidth = 880;
    constexpr int bottomRowTop = 294, bottomRowHeight = 26;

    // Positions in rootButtons. Together the two lists hold each index from 0 to 11 exactly once,
    // so no root is placed twice.
    constexpr std::array<size_t, 5> sharpNotes { 1, 3, 6, 8, 10 };
    constexpr std::array<size_t, 7> naturalNotes { 0, 2, 4, 5, 7, 9, 11 };

    /** A row filled leftwards from its right edge: each control gets what it asks for, or the
        width left when that is less.
    */
    struct RowFromRight
    {
        // left stays fixed while remaining shrinks, so the free part of the row always runs from
        // left to left + remaining.
        int left, top, height, remaining;

        // With left 25 and remaining 850, take (78) leaves 772 and returns x 797, whose right edge
        // is the old one at 875.
        juce::Rectangle<int> take (int wanted)
        {
            const auto width = std::min (remaining, wanted);
            remaining -= width;
            return { left + remaining, top, width, height };
        }

        // A gap wider than the free part takes only what is there, so later controls get width 0,
        // not a negative one.
        void skip (int gap) { remaining -= std::min (remaining, gap); }
    };

    template <typename Buttons>
    void clearBounds (Buttons& buttons)
    {
        for (auto& button : buttons)
            button.setBounds ({});
    }

    template <size_t N>
    void placeRootRow (ChordEditPopover& popover, const std::array<size_t, N>& notes, juce::Rectangle<int> row, int cell, int gap)
    {
        std::array<juce::Rectangle<int>, N> cells;
        ChordEditPopover::splitRow (row, cell, gap, cells);

        for (size_t i = 0; i < N; ++i)
            popover.rootButtons[notes[i]].setBounds (cells[i]);
    }

    // buttons needs at least seven entries, one for each cell that padRowBounds returns.
    template <typename Buttons>
    void placePadRow (Buttons& buttons, int x, int y, int width)
    {
        const auto cells = ChordEditPopover::padRowBounds (x, y, width);

        for (size_t i = 0; i < cells.size(); ++i)
            buttons[i].setBounds (cells[i]);
    }

    void placeHeaderRow (ChordEditPopover& popover, int width)
    {
        // The clamp covers a popover narrower than its two margins: the row is then empty and the
        // header buttons get no width.
        RowFromRight row { margin, 8, 29, std::max (width - 2 * margin, 0) };
        popover.cancelButton.setBounds (row.take (78));
        row.skip (8);
        popover.applyButton.setBounds (row.take (128));
        row.skip (8);

        // The two mode buttons share one block without a gap. When the block is cut short, the
        // Expert button loses its width first.
        auto modes = row.take (144);
        popover.easyButton.setBounds (modes.removeFromLeft (72));
        popover.expertButton.setBounds (modes);
    }

    void clearTokenControls (ChordEditPopover& popover)
    {
        clearBounds (popover.suggestionButtons);
        clearBounds (popover.rootButtons);
        clearBounds (popover.qualityPadButtons);
        clearBounds (popover.extensionButtons);
        clearBounds (popover.bassChips);

        for (auto* child : std::initializer_list<juce::Component*> { &popover.bassCombo, &popover.shorterButton, &popover.durationEditor,
                                                                     &popover.longerButton, &popover.restChip, &popover.quickChordsButton,
                                                                     &popover.holdToPreviewButton, &popover.moreIdeasButton,
                                                                     &popover.addBeforeChip, &popover.addAfterChip, &popover.removeChip })
            child->setBounds ({});
    }

    void placeChordButton (ChordEditPopover& popover, ChordEditPopover::ContentColumn column)
    {
        // The button follows its text, so a changed chord text needs this placement again before
        // the width is right.
        const auto textWidth = juce::roundToInt (varnik::textWidth (HoldToPreviewButton::chordFont(), popover.holdToPreviewButton.chordText));
        const auto width = ChordEditPopover::chordButtonWidth (textWidth, column.width);
        const auto x = column.left + column.width / 2 - width / 2;

        popover.holdToPreviewButton.setBounds (x, 52, width, 40);
        // Both add chips stand 21 from the chord button, since x - 43 + 22 is x - 21, and their
        // middle at 61 + 11 matches the button's at 52 + 20.
        popover.addBeforeChip.setBounds (x - 43, 61, 22, 22);
        popover.addAfterChip.setBounds (x + width + 21, 61, 22, 22);
    }

    /** The bass chips from the column's left edge in the width left of the row. "Other" is
        always placed, with room kept for its widest caption; a chip without room is left out,
        and a bass that only a left-out chip names counts as a bass of "Other".
    */
    void placeBassChips (ChordEditPopover& popover, int left, int remaining)
    {
        // Chips skipped in the loop below get no new bounds, so old ones must go first or they
        // would overlap the new row.
        clearBounds (popover.bassChips);
        const auto count = std::min (popover.bassShortcuts.size(), popover.bassChips.size());

        if (count == 0)
            return;

        // The same 44 that paint() gives the "Bass" label at the column's left edge.
        const auto labelWidth = std::min (remaining, 44);
        const auto arrow = juce::String (juce::CharPointer_UTF8 (" \xe2\x96\xbe"));
        const auto typedBass = popover.bassCombo.getText().trim();
        const auto bass = typedBass.isEmpty() ? juce::String ("None") : typedBass;

        auto& other = popover.bassChips[count - 1];
        // This caption is only there to be measured, because the ideal width follows the button's
        // text. The real caption replaces it once the other chips are placed.
        other.setButtonText ("Other: C#" + arrow);
        const auto reserve = other.getIdealWidth() + 4;
        const auto available = remaining - labelWidth;
        auto x = 0;
        auto matched = false;

        // The last used chip is "Other", so the loop stops before it.
        for (size_t i = 0; i + 1 < count; ++i)
        {
            auto& chip = popover.bassChips[i];
            const auto width = chip.getIdealWidth();

            // With 300 available, a reserve of 90 and x at 150, a chip of 60 still fits and one of
            // 61 does not. The loop goes on after a miss, as a later, narrower chip may fit.
            if (reserve + x + width > available)
                continue;

            chip.setBounds (left + labelWidth + x, bottomRowTop, width, bottomRowHeight);
            x += width + 4;
            matched = matched || popover.bassShortcuts[i].bass == bass;
        }

        other.setButtonText (matched ? "Other" + arrow : "Other: " + bass + arrow);
        other.setToggleState (! matched, juce::dontSendNotification);
        other.setBounds (left + labelWidth + x, bottomRowTop, other.getIdealWidth(), bottomRowHeight);
    }

    void placeBottomRow (ChordEditPopover& popover, ChordEditPopover::ContentColumn column)
    {
        RowFromRight row { column.left, bottomRowTop, bottomRowHeight, column.width };

        // A hidden remove chip gives up both its width and its gap, so the rest chip moves to the
        // right edge. Visibility must therefore be settled before the layout runs.
        if (popover.removeChip.isVisible())
        {
            popover.removeChip.setBounds (row.take (popover.removeChip.getIdealWidth()));
            row.skip (6);
        }
        else
        {
            popover.removeChip.setBounds ({});
        }

        popover.restChip.setBounds (row.take (popover.restChip.getIdealWidth()));
        row.skip (10);

        popover.durationGroupBounds = row.take (128);
        // Cut from a copy, because durationGroupBounds must keep the whole frame for paint(). Of
        // its 128, the step buttons take 28 each and the editor the 72 between them.
        auto steps = popover.durationGroupBounds;
        popover.shorterButton.setBounds (steps.removeFromLeft (28));
        popover.longerButton.setBounds (steps.removeFromRight (28));
        popover.durationEditor.setBounds (steps.reduced (0, 2));

        row.skip (6);
        popover.lengthLabelBounds = row.take (50);
        row.skip (12);
        // Called last, as the chips live on what the row has left: in a column of 850 with the
        // remove chip hidden, that is 644 less the rest chip's width.
        placeBassChips (popover, column.left, row.remaining);
    }

    void placeExpertControls (ChordEditPopover& popover, ChordEditPopover::ContentColumn column)
    {
        clearBounds (popover.suggestionButtons);
        popover.moreIdeasButton.setBounds ({});

        // The grid leaves room on its left for the row labels.
        const auto gridLeft = column.left + 84;
        const auto gridWidth = std::max (column.width - 84, 0);
        // The sharps take six sevenths of the grid and start half a natural column in. For a grid
        // of 700 they start 50 in and are 600 wide, with cells of 115 and the last one 116.
        const auto sharpsWidth = gridWidth - gridWidth / 7;

        placeRootRow (popover, sharpNotes, { gridLeft + gridWidth / 14, 116, sharpsWidth, 20 }, (sharpsWidth - 24) / 5, 6);
        placeRootRow (popover, naturalNotes, { gridLeft, 139, gridWidth, 24 }, (gridWidth - 30) / 7, 5);
        placePadRow (popover.qualityPadButtons, gridLeft, 172, gridWidth);
        placePadRow (popover.extensionButtons, gridLeft, 202, gridWidth);
        popover.quickChordsButton.setBounds (gridLeft, 233, std::min (gridWidth, 260), 22);
    }

    void placeEasyControls (ChordEditPopover& popover, ChordEditPopover::ContentColumn column)
    {
        clearBounds (popover.rootButtons);
        clearBounds (popover.qualityPadButtons);
        clearBounds (popover.extensionButtons);
        popover.quickChordsButton.setBounds ({});

        // Right-aligned on the line where paint() writes "Ideas".
        popover.moreIdeasButton.setBounds (column.left + column.width - 96, 116, 96, 18);

        // Five rows of 27 from 137 end at 272, above the dividing line that paint() draws at 285.
        for (size_t i = 0; i < popover.suggestionButtons.size(); ++i)
            popover.suggestionButtons[i].setBounds (column.left, 137 + 27 * (int) i, column.width, 27);
    }
}

ChordEditPopover::ContentColumn ChordEditPopover::contentColumn (int popoverWidth)
{
    // A popover of 1000 has 950 between its margins, so the column is capped at 880 and starts at
    // 25 + 35 = 60. At 500 the column is 450 wide and starts at 25.
    const auto contentWidth = std::max (popoverWidth - 2 * margin, 0);
    const auto width = std::min (contentWidth, maxColumnWidth);
    return { margin + (contentWidth - width) / 2, width };
}

int ChordEditPopover::chordButtonWidth (int textWidth, int columnWidth)
{
    // The two cases meet at a text width of 80, which also gives 120. Text of 500 in a column of
    // 880 stops at 440, half the column, which keeps room for the neighbours.
    return textWidth < 80 ? 120 : std::min (textWidth + 40, columnWidth / 2);
}

// All cells but the last ask for the given width; the last takes whatever is left, including what
// integer division dropped, so the row ends exactly at its right edge. Once the space is used up,
// later cells come out with width 0.
void ChordEditPopover::splitRow (juce::Rectangle<int> row, int cell, int gap, std::span<juce::Rectangle<int>> cells)
{
    if (cells.empty())
        return;

    auto x = row.getX();
    auto remaining = row.getWidth();

    for (size_t i = 0; i + 1 < cells.size(); ++i)
    {
        const auto width = std::min (remaining, cell);
        cells[i] = { x, row.getY(), width, row.getHeight() };
        remaining -= width;

        const auto space = std::min (remaining, gap);
        remaining -= space;
        x += width + space;
    }

    cells.back() = { x, row.getY(), remaining, row.getHeight() };
}

void ChordEditPopover::resized()
{
    placeHeaderRow (*this, getWidth());

    if (! hasToken)
        return clearTokenControls (*this);

    const auto column = contentColumn (getWidth());
    placeChordButton (*this, column);
    placeBottomRow (*this, column);

    if (expertMode)
        placeExpertControls (*this, column);
    else
        placeEasyControls (*this, column);
}
