/*
 * Paints the roll from back to front: background, bar lines, chord columns with their notes, the
 * add-chord column, the playhead, and last the translucent header band, which has to lie over
 * whatever has scrolled beneath it. One PaintFrame is worked out per pass and handed to the steps,
 * so they agree on row height, horizontal scale and clip. Columns and header cells outside the
 * clip are skipped, which keeps a partial repaint cheap. A roll without chords takes a separate
 * path and leaves the cached playhead geometry marked invalid.
 */
#include "PianoRollComponent.h"

#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

#include <cmath>

namespace
{
    using namespace PianoRollGeometry;

    constexpr float cornerSize = 4.0f;
    constexpr float clipMargin = 4.0f; // outlines and glyphs may reach this far past a column

    const char* const emptyRollHints[] { "Click the piano roll to add your first chord", "Tap chords to edit, hold to audition",
                                         "Use {} above to import or export JSON chord ideas" };

    juce::Font boldFont (float size)
    {
        return { size, juce::Font::bold };
    }

    // One line at most: JUCE squeezes text that is too wide and then cuts it with an ellipsis
    // instead of wrapping it.
    void drawOneLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification justification)
    {
        g.drawFittedText (text, area, justification, 1);
    }
}

bool PianoRollComponent::PaintFrame::touchesClip (float x, float width) const noexcept
{
    // Both sides are widened by clipMargin, so an outline that spills over is still redrawn. With
    // a clip from 100 to 200, a column at x 203 counts as touching (199 < 200), one at 204 does
    // not.
    return x - clipMargin < (float) clip.getRight() && x + width + clipMargin > (float) clip.getX();
}

bool PianoRollComponent::isMarked (size_t index) const noexcept
{
    // chordInfos may be shorter than chords; a chord without an entry is then judged by its
    // functionTag alone. The index itself must be valid for chords, as it is not checked here.
    return chords[index].functionTag != 0 || (index < chordInfos.size() && chordInfos[index].scaleFit == 2);
}

void PianoRollComponent::paint (juce::Graphics& g)
{
    // Cleared before anything else, so the early return for an empty roll cannot leave geometry
    // from an earlier pass marked as usable.
    playheadGeometryValid = false;
    g.setColour (varnik::theme::palette().mantle);
    g.fillRect (getLocalBounds());

    if (chords.empty())
    {
        paintEmptyFace (g);
        return;
    }

    PaintFrame frame;
    frame.horizontal = horizontal();
    // At least 1, so the row height stays above zero even when the component is no taller than
    // gridTop.
    frame.gridHeight = (float) juce::jmax (getHeight() - gridTop, 1);
    frame.gridBottom = (float) gridTop + frame.gridHeight;
    // Both end notes have a row, hence the + 1: notes 48 to 71 make 24 rows, 20 px each in a grid
    // of 480. A reversed range counts as a single row.
    frame.rowHeight = frame.gridHeight / (float) (juce::jmax (highestNote - lowestNote, 0) + 1);
    frame.clip = g.getClipBounds();

    paintBarLines (g, frame);
    paintColumns (g, frame);

    if (showAddChordColumn && editingEnabled)
        drawAddChordColumn (g, addChordColumnArea(), 18.0f);

    // The scale used for this pass is kept in members that outlive it. The flag is set after the
    // values it vouches for, and stays false for a roll of no length or a scale that is not
    // finite.
    playheadOriginX = 0.0f;
    pixelsPerBar = frame.horizontal.pixelsPerBar;
    totalBars = frame.horizontal.totalBars;
    playheadGeometryValid = totalBars > 0.0 && std::isfinite (pixelsPerBar);

    paintPlayhead (g, frame);
    paintHeader (g, frame);
}

void PianoRollComponent::paintEmptyFace (juce::Graphics& g)
{
    // The add-chord column replaces the written hints. While it is shown but editing is off, the
    // face stays blank.
    if (showAddChordColumn)
    {
        if (editingEnabled)
            drawAddChordColumn (g, addChordColumnArea(), 30.0f);

        return;
    }

    if (! editingEnabled)
        return;

    const auto& palette = varnik::theme::palette();
    const auto width = getWidth(), height = getHeight();

    g.setFont (juce::Font (17.0f));
    g.setColour (palette.subtext1);
    // Bottom-aligned in a box ending 50 px above the middle, while the hints start 20 px above it:
    // at height 400 the heading ends at 150 and the hints begin at 180.
    drawOneLine (g, "Get started", { 0, 0, width, juce::jmin (height, height / 2 - 50) }, juce::Justification::centredBottom);

    g.setFont (juce::Font (13.0f));
    g.setColour (palette.subtext0);
    auto y = height / 2 - 20;

    for (const auto* hint : emptyRollHints)
    {
        // The last row shrinks to what is left above the bottom edge. At height 30 the rows start
        // at -5 and 17, and the second gets 13 px instead of 22.
        const auto rowHeight = juce::jmin (22, height - y);
        drawOneLine (g, hint, { 0, y, width, rowHeight }, juce::Justification::centred);
        y += rowHeight;
    }
}

void PianoRollComponent::paintBarLines (juce::Graphics& g, const PaintFrame& frame) const
{
    g.setColour (varnik::theme::palette().surface0.withAlpha ((juce::uint8) 189));
    const auto lines = barLinesBetween (frame.horizontal, (float) frame.clip.getX(), (float) frame.clip.getRight());

    // The step must be positive for the loop to end. Positions are cut to whole pixels, so bar 3
    // at 50.4 px per bar lands on 151.
    for (auto bar = lines.first; bar <= lines.last; bar += lines.step)
        g.fillRect ((int) ((float) bar * frame.horizontal.pixelsPerBar), gridTop, 1, (int) frame.gridHeight);
}

void PianoRollComponent::paintColumns (juce::Graphics& g, const PaintFrame& frame) const
{
    const auto& palette = varnik::theme::palette();
    // Matched to surface1 because that is the fill of a selected column; worked out once, as it is
    // the same for the whole loop.
    const auto restTextSelected = CadrelleUiColours::textOn (palette.subtext1, { palette.surface1 }, 3.5f);

    for (size_t index = 0; index < chords.size(); ++index)
    {
        const auto& chord = chords[index];
        const auto x = frame.horizontal.xOf (chord), width = frame.horizontal.widthOf (chord);

        if (! frame.touchesClip (x, width))
            continue;

        const auto selected = (int) index == selectedChordIndex;
        const auto rest = isRest (chord);
        const juce::Rectangle<float> column { x, (float) gridTop, width, frame.gridHeight };

        if (selected)
        {
            g.setColour (palette.surface1);
            g.fillRoundedRectangle (column, cornerSize);

            // Pulled in by 1 px because a stroke is centred on its path: the 2 px one then ends
            // exactly at the column's edge.
            const juce::Rectangle<float> outline { x + 1.0f, (float) gridTop + 1.0f, juce::jmax (width - 2.0f, 0.0f), frame.gridHeight - 2.0f };

            if (isMarked (index))
            {
                g.setColour (CadrelleUiColours::colorHarmonyOutsideScaleBorder().withAlpha ((juce::uint8) 194));
                g.drawRoundedRectangle (outline, cornerSize, 1.5f);
            }
            else
            {
                g.setColour (palette.mauve);
                g.drawRoundedRectangle (outline, cornerSize, 2.0f);
            }
        }
        else
        {
            // Hover outranks rest, so a hovered rest gets 184, not 107. These fills are
            // translucent and let the bar lines painted earlier show through.
            const auto alpha = (int) index == hoveredChordIndex ? 184 : (rest ? 107 : 66);
            g.setColour (palette.base.withAlpha ((juce::uint8) alpha));
            g.fillRect (column);
        }

        if (rest)
        {
            g.setFont (boldFont (16.0f));
            g.setColour (selected ? restTextSelected : palette.subtext0);
            drawOneLine (g, "Rest", { (int) x + 6, gridTop + 6, juce::jmax ((int) width - 12, 0), juce::jmax ((int) frame.gridHeight - 12, 0) },
                         juce::Justification::centred);
        }

        // A rejected chord shows its empty column only.
        if (chord.valid)
            paintNoteCells (g, frame, index);
    }
}

void PianoRollComponent::paintPlayhead (juce::Graphics& g, const PaintFrame& frame) const
{
    // A negative position means there is no playhead to draw.
    if (playheadBars < 0.0)
        return;

    // Wraps a position past the end back into the roll: bar 9.5 of 8 becomes 1.5, or 90 px at 60
    // px per bar. A total of zero gives NaN, which fails both comparisons below, so nothing is
    // drawn.
    const auto x = (float) std::fmod (playheadBars, frame.horizontal.totalBars) * frame.horizontal.pixelsPerBar;

    if (x >= 0.0f && x <= (float) frame.horizontal.usableWidth)
    {
        g.setColour (varnik::theme::palette().text);
        g.fillRect (juce::Rectangle<float> (x, (float) gridTop, 1.0f, frame.gridHeight));
    }
}

void PianoRollComponent::paintHeader (juce::Graphics& g, const PaintFrame& frame) const
{
    // The band follows the top of the visible area while the roll scrolls, never past its bottom.
    auto top = (float) headerTop;

    // Outside a viewport the band stays at headerTop. With a height of 600 and gridTop at 60,
    // scrolling by 200 shifts it by 200, and the shift stops at 540.
    if (const auto* viewport = findParentComponentOfClass<juce::Viewport>(); viewport != nullptr && viewport->getViewPositionY() >= 0)
        top = (float) (headerTop + juce::jmin (juce::jmax (getHeight() - gridTop, 0), viewport->getViewPositionY()));

    const auto& palette = varnik::theme::palette();
    g.setColour (palette.mantle.withAlpha ((juce::uint8) 224));
    g.fillRect (juce::Rectangle<float> (0.0f, top, (float) frame.horizontal.usableWidth, (float) headerHeight));

    const auto outsideFill = CadrelleUiColours::colorHarmonyOutsideScale().withAlpha ((juce::uint8) 224);
    const auto outsideBorder = CadrelleUiColours::colorHarmonyOutsideScaleBorder();
    const auto raisedText = varnik::theme::roles::textOnRaised();
    const auto raisedSubtext = CadrelleUiColours::textOn (palette.subtext0, { palette.surface1 }, 3.5f);
    const auto textTop = juce::roundToInt (top + 1.0f);

    for (size_t index = 0; index < chords.size(); ++index)
    {
        const auto x = frame.horizontal.xOf (chords[index]), width = frame.horizontal.widthOf (chords[index]);

        if (width <= 1.0f || ! frame.touchesClip (x, width))
            continue;

        const auto selected = (int) index == selectedChordIndex;
        // Selection rules out hover, so the choices below have three separate states: selected,
        // hovered and plain.
        const auto hovered = ! selected && (int) index == hoveredChordIndex;
        const auto highlighted = selected || hovered;
        const auto marked = isMarked (index);
        const juce::Rectangle<float> cell { x, top + 1.0f, width, 40.0f };

        if (highlighted)
        {
            g.setColour (palette.surface1);
            g.fillRoundedRectangle (cell, cornerSize);
        }
        else
        {
            g.setColour (palette.base.withAlpha ((juce::uint8) 173));
            g.fillRect (cell);
        }

        // A separator belongs to the left edge of its chord, so the first has none. Rounding x
        // keeps the 1 px line on a single pixel column.
        if (index > 0)
        {
            g.setColour (palette.surface2.withAlpha ((juce::uint8) 194));
            g.fillRect (juce::Rectangle<float> ((float) std::round (x), top + 6.0f, 1.0f, 30.0f));
        }

        const juce::Rectangle<float> outline { x + 1.0f, top + 2.0f, juce::jmax (width - 2.0f, 0.0f), 38.0f };

        if (marked)
        {
            g.setColour (outsideFill);
            g.fillRoundedRectangle ({ x + 1.0f, top + 5.0f, 3.0f, 32.0f }, 2.0f);

            // Strength and thickness fall together from selected to hovered to plain, so a marked
            // chord keeps an outline even when it is not highlighted.
            g.setColour (outsideBorder.withAlpha ((juce::uint8) (selected ? 194 : hovered ? 148 : 112)));
            g.drawRoundedRectangle (outline, cornerSize, selected ? 1.5f : hovered ? 1.2f : 0.9f);

            g.setColour (palette.mauve.withAlpha ((juce::uint8) 87));
            g.fillRoundedRectangle ({ x + 6.0f, top + 38.0f, juce::jmax (width - 12.0f, 0.0f), 2.0f }, 2.0f);
        }
        else if (highlighted)
        {
            g.setColour (selected ? palette.mauve : palette.overlay2);
            g.drawRoundedRectangle (outline, cornerSize, selected ? 2.0f : 1.0f);
        }

        auto left = juce::roundToInt (x) + 6;
        auto textWidth = juce::jmax (juce::roundToInt (width) - 12, 0);

        if (marked)
        {
            // Text moves clear of the stripe while its right edge stays put: a cell at x 100, 60
            // wide, goes from 106 and 48 wide to 110 and 44. A cell 14 wide has 2 px for text,
            // gives up both and is skipped below.
            const auto stripeRoom = juce::jmin (4, textWidth);
            left += stripeRoom;
            textWidth -= stripeRoom;
        }

        if (textWidth <= 0)
            continue;

        // Looked up after the width test, so a cell with no room for text does not pay for it.
        const auto info = getChordInfoForIndex (index, chords[index]);
        const auto title = info.romanNumeral.isEmpty() ? info.label : info.label + " | " + info.romanNumeral;

        g.setFont (boldFont (13.0f));
        g.setColour (highlighted ? raisedText : palette.text);
        drawOneLine (g, title, { left, textTop + 4, textWidth, 18 }, juce::Justification::centredLeft);

        g.setFont (boldFont (10.0f));
        g.setColour (highlighted ? raisedSubtext : palette.subtext0);
        drawOneLine (g, info.duration, { left, textTop + 22, textWidth, 14 }, juce::Justification::centredLeft);
    }
}

void PianoRollComponent::drawAddChordColumn (juce::Graphics& g, juce::Rectangle<float> area, float plusSize) const
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    const auto& palette = varnik::theme::palette();
    const auto accent = varnik::theme::roles::accentHover();

    const auto fill = addChordColumnHovered ? palette.surface1.withAlpha ((juce::uint8) 148) : palette.surface0.withAlpha ((juce::uint8) 112);
    const auto outline = addChordColumnHovered ? accent.withAlpha ((juce::uint8) 158) : palette.surface2;
    const auto plus = addChordColumnHovered ? accent.withAlpha ((juce::uint8) 224) : palette.mauve.withAlpha ((juce::uint8) 117);

    g.setColour (fill);
    g.fillRoundedRectangle ({ area.getX() + 1.0f, area.getY() + 1.0f, juce::jmax (area.getWidth() - 2.0f, 0.0f), juce::jmax (area.getHeight() - 2.0f, 0.0f) },
                            cornerSize);

    g.setColour (outline);
    // Half a pixel further in than the fill, so a 1 px stroke covers the fill's outermost pixel
    // when the area sits on whole pixels.
    g.drawRoundedRectangle ({ area.getX() + 1.5f, area.getY() + 1.5f, juce::jmax (area.getWidth() - 3.0f, 0.0f), juce::jmax (area.getHeight() - 3.0f, 0.0f) },
                            cornerSize, addChordColumnHovered ? 1.5f : 1.0f);

    g.setColour (plus);
    g.setFont (boldFont (plusSize));
    g.drawText ("+", area.toNearestInt(), juce::Justification::centred, false);
}
