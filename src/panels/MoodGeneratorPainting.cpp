/*
 * Paints the panel from back to front: body, header band, title, outline, note and then the
 * reference table, group by group. tableGeometry fixes every vertical position in the table and
 * the column constants fix the horizontal ones, so drawMoodGroup only combines them. Each row's
 * state, taken from the combo boxes and the hover fields, decides its fill and the strength of its
 * texts, which are then checked for contrast against the row's real background. Along the way the
 * painting rebuilds rowZones and keyHitZones.
 */
#include "MoodGeneratorComponent.h"

#include "MoodPanelTables.h"

#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

// The panel's face and its reference table. The table leaves its row and key rectangles
// behind for the pointer handlers, so a click always hits what was last painted.

namespace
{
    constexpr int left = 25;
    constexpr int rowHeight = 20;
    constexpr int noteY = 190;
    constexpr int headerBand = 55;

    struct Column
    {
        const char* header;
        int x, width;
    };

    // Each column starts where the one before it ends: 25 + 80 is 105, 105 + 125 is 230, then 300
    // and 335. Widening one means moving those to its right. The last width bounds only the
    // header, since the keys are placed one after another by their measured widths.
    constexpr Column moodColumn { "MOOD", 25, 80 }, scaleColumn { "SCALE", 105, 125 }, bpmColumn { "BPM", 230, 70 },
                     barsColumn { "BARS", 300, 35 }, keysColumn { "MOOD KEY", 335, 140 };

    enum class RowState
    {
        selected,
        hovered,
        other
    };

    /** A candidate made readable on the row: kept as it is, translucent, when its blend over
        the row already reads; otherwise the readable colour that textOn finds for the blend.
    */
    juce::Colour readableOnRow (juce::Colour candidate, juce::Colour rowBackground)
    {
        // The blend is what gets tested, because the same translucent colour reads differently on
        // a plain, a hovered and a selected row.
        const auto composite = rowBackground.overlaidWith (candidate);
        const auto readable = CadrelleUiColours::textOn (composite, { rowBackground }, 4.5f);
        return readable == composite ? candidate : readable;
    }

    float alphaFor (RowState state, float selected, float hovered, float other)
    {
        return state == RowState::selected ? selected : state == RowState::hovered ? hovered : other;
    }

    juce::uint8 alphaByteFor (RowState state, int selected, int hovered, int other)
    {
        return (juce::uint8) (state == RowState::selected ? selected : state == RowState::hovered ? hovered : other);
    }

    juce::Colour withAlphaFraction (juce::Colour colour, float alpha)
    {
        // Expects 0 to 1: 0.80 gives 204 and 0.95 gives 242. A larger fraction would wrap around
        // in the byte.
        return colour.withAlpha ((juce::uint8) juce::roundToInt (alpha * 255.0f));
    }
}

// Walks down the table once with a running y. The first group has its divider at 206, title at
// 214, headers at 231 and first row at 244. If it had three rows, they would lie at 244, 264 and
// 284, and the next divider at 308, after the extra gap of 4. The result's arrays hold three
// entries each, so there may be no more than three groups.
MoodGeneratorComponent::TableGeometry MoodGeneratorComponent::tableGeometry()
{
    TableGeometry geometry;
    auto y = noteY + 16;

    for (size_t group = 0; group < MoodPanelTables::referenceGroups().size(); ++group)
    {
        if (group > 0)
            y += 4;

        geometry.dividerY[group] = y;
        y += 8;
        geometry.titleY[group] = y;
        y += 17;
        geometry.headerY[group] = y;
        y += 13;

        for (size_t row = 0; row < MoodPanelTables::referenceGroups()[group].rows.size(); ++row)
        {
            // Rows of all groups go into one list, so a reader has to add the row counts of the
            // earlier groups to find its own.
            geometry.rowY.push_back (y);
            y += rowHeight;
        }
    }

    geometry.end = y;
    return geometry;
}

void MoodGeneratorComponent::paint (juce::Graphics& g)
{
    const auto& palette = varnik::theme::palette();
    const auto w = getWidth();
    const auto h = getHeight();
    const auto contentWidth = w - 2 * left;

    g.setColour (palette.mantle);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);

    // Only the band's upper corners are rounded: its lower edge meets the body squarely.
    g.setColour (palette.base);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) headerBand, 6.0f);
    // Starts at 6, the corner radius, and so covers the rounded lower corners but not the upper
    // ones.
    g.fillRect (0, 6, w, headerBand - 6);

    g.setColour (palette.text);
    g.setFont (juce::Font (24.0f, juce::Font::bold));
    g.drawText ("Mood Generator", left, 0, contentWidth, headerBand, juce::Justification::centredLeft, true);

    g.setColour (palette.overlay2);
    // The line is 2 thick and centred on a path 1 inside the edge, so it fills the outermost two
    // pixels without being clipped. The jmax calls keep the size from going negative on a panel
    // smaller than that.
    g.drawRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (w - 2, 0), (float) juce::jmax (h - 2, 0), 5.0f, 2.0f);

    g.setColour (CadrelleUiColours::colorMoodPanelMutedText());
    g.setFont (juce::Font (11.0f));
    g.drawText ("Each mood uses a unique scale with matched voicing. Generate 5 replaces all sections.",
                left, noteY, contentWidth, 14, juce::Justification::centredLeft, true);

    const auto geometry = tableGeometry();
    g.setColour (palette.surface2);
    // The first group's line is drawn here; drawMoodGroup draws one only from the second group on.
    g.drawLine ((float) left, (float) geometry.dividerY[0], (float) (w - left), (float) geometry.dividerY[0], 1.0f);

    // Emptied before each painting, or the zones would pile up and old ones would go on answering.
    // Until the first painting both lists are empty.
    rowZones.clear();
    keyHitZones.clear();

    for (int group = 0; group < (int) MoodPanelTables::referenceGroups().size(); ++group)
        drawMoodGroup (g, group, geometry);
}

void MoodGeneratorComponent::drawMoodGroup (juce::Graphics& g, int groupIndex, const TableGeometry& geometry)
{
    const auto& palette = varnik::theme::palette();
    const auto& group = MoodPanelTables::referenceGroups()[(size_t) groupIndex];
    const auto w = getWidth();
    const auto selectedMood = moodCombo.getText();
    const auto selectedKey = keyCombo.getText();

    if (groupIndex > 0)
    {
        g.setColour (palette.surface2);
        g.drawLine ((float) left, (float) geometry.dividerY[(size_t) groupIndex], (float) (w - left),
                    (float) geometry.dividerY[(size_t) groupIndex], 1.0f);
    }

    g.setColour (varnik::theme::ink (palette.mauve, palette.mantle, 4.5f));
    g.setFont (juce::Font (14.0f, juce::Font::bold));
    g.drawText (group.title, left, geometry.titleY[(size_t) groupIndex], w - 2 * left, 18, juce::Justification::centredLeft, true);

    g.setColour (CadrelleUiColours::colorMoodPanelMutedText());
    g.setFont (juce::Font (10.0f));

    for (const auto& column : { moodColumn, scaleColumn, bpmColumn, barsColumn, keysColumn })
        g.drawText (column.header, column.x, geometry.headerY[(size_t) groupIndex], column.width, 12, juce::Justification::centredLeft, true);

    const auto rowFont = juce::Font (13.0f);
    g.setFont (rowFont);
    const auto separatorWidth = rowFont.getStringWidthFloat (", ");

    // The index of this group's first row in geometry.rowY: after groups of 4 and 5 rows, the
    // third one starts at 9.
    auto firstRow = 0;
    for (int i = 0; i < groupIndex; ++i)
        firstRow += (int) MoodPanelTables::referenceGroups()[(size_t) i].rows.size();

    for (size_t r = 0; r < group.rows.size(); ++r)
    {
        const auto& row = group.rows[r];
        const auto y = geometry.rowY[(size_t) firstRow + r];
        const auto mood = juce::String (row.mood);
        // Selection is tested first, so the selected mood looks the same whether or not the
        // pointer is over it.
        const auto state = mood == selectedMood ? RowState::selected : mood == hoveredMood ? RowState::hovered : RowState::other;
        // Reaches 4 beyond the text margin on both sides. It spans y - 1 to y + 19, just where the
        // next row's area begins, so neighbouring rows leave no gap and share no pixel.
        const juce::Rectangle<int> area (left - 4, y - 1, w - 2 * left + 8, rowHeight);

        auto background = palette.mantle;

        if (state != RowState::other)
        {
            const auto fill = palette.surface1.withAlpha ((juce::uint8) (state == RowState::selected ? 138 : 107));
            g.setColour (fill);
            g.fillRoundedRectangle (area.toFloat(), 4.0f);
            // The contrast checks below need the colour that is really behind the text, which is
            // the fill blended over the body.
            background = palette.mantle.overlaidWith (fill);
        }

        rowZones.emplace_back (area, mood);

        // Kept in a variable because the commas between the keys use it as well.
        const auto keyColour = readableOnRow (withAlphaFraction (palette.green, alphaFor (state, 1.0f, 0.95f, 0.80f)), background);

        g.setColour (readableOnRow (withAlphaFraction (palette.mauve, alphaFor (state, 1.0f, 0.95f, 0.85f)), background));
        g.drawText (mood, moodColumn.x, y, moodColumn.width, 16, juce::Justification::centredLeft, true);
        g.setColour (readableOnRow (palette.text.withAlpha (alphaByteFor (state, 217, 204, 166)), background));
        g.drawText (row.scale, scaleColumn.x, y, scaleColumn.width, 16, juce::Justification::centredLeft, true);
        g.setColour (readableOnRow (withAlphaFraction (palette.yellow, alphaFor (state, 1.0f, 0.95f, 0.80f)), background));
        g.drawText (row.bpm, bpmColumn.x, y, bpmColumn.width, 16, juce::Justification::centredLeft, true);
        g.setColour (readableOnRow (withAlphaFraction (CadrelleUiColours::colorVoiceBass(), alphaFor (state, 1.0f, 0.95f, 0.80f)), background));
        // Asked of the engine instead of the table, so the number shown is the one
        // updateDescription selects for this mood.
        g.drawText (juce::String (generator.getSuggestedBars (mood)), barsColumn.x, y, barsColumn.width, 16, juce::Justification::centredLeft, true);

        auto keys = juce::StringArray::fromTokens (row.keys, ",", {});
        // Splitting "C, D" at the comma leaves a space before the D, and the comparisons with the
        // hovered and selected key need the bare name.
        keys.trim();
        auto x = (float) keysColumn.x;

        for (int k = 0; k < keys.size(); ++k)
        {
            const auto& key = keys[k];
            const auto keyWidth = rowFont.getStringWidthFloat (key);
            // Two pixels wider than the text on each side: a key 9 wide at x 335 gets a zone from
            // 333 to 346. The mood is stored too, because the same key can stand in several rows.
            keyHitZones.push_back ({ { juce::roundToInt (x - 2.0f), y - 1, juce::roundToInt (keyWidth + 4.0f), rowHeight }, mood, key });

            // Hover goes before selection here, the reverse of the rows, so the key under the
            // pointer stands out even when it is the selected one.
            if (mood == hoveredMood && key == hoveredKey)
                g.setColour (CadrelleUiColours::textOn (palette.text, { background }, 4.5f));
            else if (state == RowState::selected && key == selectedKey)
                g.setColour (readableOnRow (palette.text.withAlpha ((juce::uint8) 235), background));
            else
                g.setColour (keyColour);

            // The box has a pixel to spare and ellipses are off, so rounding does not shorten a
            // key to dots. The position advances by the measured width alone, which keeps that
            // pixel from adding up along the row.
            g.drawText (key, juce::Rectangle<float> (x, (float) y, keyWidth + 1.0f, 16.0f), juce::Justification::centredLeft, false);
            x += keyWidth;

            if (k < keys.size() - 1)
            {
                // Set again because the key just drawn may have been highlighted, and the comma
                // should not be.
                g.setColour (keyColour);
                g.drawText (", ", juce::Rectangle<float> (x, (float) y, separatorWidth + 1.0f, 16.0f), juce::Justification::centredLeft, false);
                x += separatorWidth;
            }
        }
    }
}
