/*
 * Paints the popover from back to front: panel, header band, title and border, then either the
 * empty message alone or the chord's surroundings, the text of the active face and the bottom row.
 * contextLine and chordSummary work out texts and flags from the draft without drawing. The chord
 * button's bounds and the two length rectangles come from resized(), so layout has to run first.
 * The other positions repeat numbers of the layout code and must change together with them.
 */
#include "ChordEditPopover.h"

#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeState.h"

// What the popover draws under its children: the panel with the "Chord Builder" header, the
// empty state's message, the neighbours beside the chord button, the hints and row labels of
// each mode and the frame of the length control. The panel title it inherits is not drawn:
// the header names the tool, whatever the owner calls the panel.

namespace
{
    constexpr float corner = 6.0f;
    constexpr int bandHeight = 45; // not the inherited panel's 55
    constexpr float smallText = 11.5f;

    const auto left = juce::Justification::centredLeft;
    const auto right = juce::Justification::centredRight;
    const auto centred = juce::Justification::centred;

    /** One line of bold text, cut with an ellipsis when it does not fit. */
    void drawBold (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float height,
                   juce::Colour colour, juce::Justification justification)
    {
        g.setColour (colour);
        g.setFont (juce::Font (height, juce::Font::bold));
        // Callers get widths by subtraction, which can go below zero in a narrow popover, hence
        // the clamp.
        g.drawText (text, area.withWidth (std::max (area.getWidth(), 0)), justification, true);
    }

    juce::String slotText (const std::vector<EditableProgressionToken>& tokens, int slot)
    {
        // A slot outside the list gives empty text, which contextLine takes to mean that there is
        // no neighbour.
        if (slot < 0 || slot >= (int) tokens.size())
            return {};

        const auto& token = tokens[(size_t) slot];
        return token.isRest ? juce::String ("Rest") : chordSymbolForToken (token);
    }

    void drawConnector (juce::Graphics& g, float from, float to, float y, bool arrowhead)
    {
        // The line stops 8 short of both ends. From 336 to 400 it runs from 344 to 392, and the
        // arrowhead fills 387 to 392. The head points right on both sides of the chord, along the
        // order of the progression.
        g.drawLine (from + 8.0f, y, to - 8.0f, y, 1.2f);

        if (! arrowhead)
            return;

        juce::Path head;
        head.addTriangle (to - 8.0f, y, to - 13.0f, y - 3.5f, to - 13.0f, y + 3.5f);
        g.fillPath (head);
    }

    void drawDurationFrame (juce::Graphics& g, juce::Rectangle<int> group)
    {
        const auto& palette = varnik::theme::palette();
        const auto x = (float) group.getX(), y = (float) group.getY();
        const auto w = (float) group.getWidth(), h = (float) group.getHeight();
        // The half pixel inset centres the one pixel outline on whole pixels, which keeps it
        // sharp.
        const juce::Rectangle<float> frame (x + 0.5f, y + 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f));

        g.setColour (palette.surface0);
        g.fillRoundedRectangle (frame, 4.0f);

        const auto line = palette.surface2.withAlpha ((juce::uint8) 0x99);
        g.setColour (line);
        g.drawRoundedRectangle (frame, 4.0f, 1.0f);

        // The dividers mark the edges of the two step buttons, 28 wide each.
        if (h > 9.0f)
        {
            g.fillRect (juce::Rectangle<float> (x + 28.0f, y + 4.5f, 1.0f, h - 9.0f));
            g.fillRect (juce::Rectangle<float> (x + w - 28.0f, y + 4.5f, 1.0f, h - 9.0f));
        }
    }
}

ChordEditPopover::ContextLine ChordEditPopover::contextLine() const
{
    const auto count = (int) contextTokens.size();
    // With 4 tokens and index 2, replacing shows slots 1 and 3, while inserting shows 1 and 2, as
    // the token now at 2 will follow. A negative index means no previous slot, and one past the
    // end is held at the end, so only a previous neighbour remains.
    const auto anchor = contextIndex < 0 ? 0 : std::min (contextIndex, count);
    const auto previous = contextIndex < 0 ? -1 : anchor - 1;
    const auto next = anchor + (contextReplacesChord ? 1 : 0);

    ContextLine line;
    line.previousText = slotText (contextTokens, previous);
    line.nextText = slotText (contextTokens, next);
    line.leftArrow = line.previousText.isNotEmpty();
    line.rightArrow = line.nextText.isNotEmpty();
    // A side without a neighbour still gets a plain line when its add chip is visible, so the chip
    // does not float alone.
    line.leftConnector = line.leftArrow || addBeforeChip.isVisible();
    line.rightConnector = line.rightArrow || addAfterChip.isVisible();
    return line;
}

ChordEditPopover::ChordSummary ChordEditPopover::chordSummary() const
{
    // Silence has no notes that could leave the key, so it counts as fitting and the combos are
    // not read.
    if (restChip.getToggleState())
        return { "Silence", "Fits " + currentScaleDisplayName(), true };

    const auto root = rootCombo.getText().trim();
    const auto quality = qualityCombo.getText().trim();
    const auto extension = extensionCombo.getText().trim();
    const auto bass = bassCombo.getText().trim();

    // Chord and bass are judged apart, and one of them outside the key is enough for "Outside". No
    // bass, whether empty or "None", cannot fail.
    const auto fits = ScaleLens::qualityFitsScale (scaleRoot, scaleName, root, selectedChordQuality())
                      && (bass.isEmpty() || bass == "None" || noteFitsScale (bass));

    auto qualityLabel = quality;
    // The summary uses the wording on the pad; a quality without a pad keeps its own name.
    for (const auto& pad : qualityPadChoices())
        if (pad.quality == quality)
            qualityLabel = pad.label;

    juce::StringArray parts { root, qualityLabel };
    if (extension.isNotEmpty() && extension != "None")
        parts.add (extension);

    return { parts.joinIntoString (" + "), (fits ? "Fits " : "Outside ") + currentScaleDisplayName(), fits };
}

void ChordEditPopover::drawContextLine (juce::Graphics& g) const
{
    const auto& palette = varnik::theme::palette();
    const auto line = contextLine();
    const auto column = contentColumn (getWidth());
    const auto chord = holdToPreviewButton.getBounds();
    // The middle of the chord button, 52 + 20 = 72, which is also the middle of the add chips.
    const auto y = (float) (chord.getY() + chord.getHeight() / 2);

    g.setColour (palette.subtext0);

    // The line covers the 64 beside the button. The add chip sits within that stretch and, being a
    // child, is painted on top of it.
    if (line.leftConnector)
        drawConnector (g, (float) chord.getX() - 64.0f, (float) chord.getX(), y, line.leftArrow);

    if (line.rightConnector)
        drawConnector (g, (float) chord.getRight(), (float) chord.getRight() + 64.0f, y, line.rightArrow);

    const auto columnRight = column.left + column.width;
    // The texts begin 68 from the button, 4 beyond the lines, and are aligned towards the chord so
    // they stay next to it in a wide column.
    drawBold (g, line.previousText, { column.left, chord.getY(), chord.getX() - column.left - 68, chord.getHeight() }, 15.0f, palette.subtext1, right);
    drawBold (g, line.nextText, { chord.getRight() + 68, chord.getY(), columnRight - chord.getRight() - 68, chord.getHeight() }, 15.0f, palette.subtext1, left);
}

void ChordEditPopover::paint (juce::Graphics& g)
{
    const auto& palette = varnik::theme::palette();
    const auto width = getWidth();
    const auto height = getHeight();

    g.setColour (palette.mantle);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, corner);

    juce::Path header;
    header.addRoundedRectangle (0.0f, 0.0f, (float) width, (float) bandHeight, corner, corner, true, true, false, false);
    g.setColour (palette.base);
    g.fillPath (header);

    drawBold (g, "Chord Builder", { 25, 0, width - 50, bandHeight }, 22.0f, palette.text, left);

    g.setColour (palette.surface2.withAlpha ((juce::uint8) 0x24));
    g.drawRoundedRectangle (1.0f, 1.0f, (float) std::max (width - 2, 0), (float) std::max (height - 2, 0), corner, 1.0f);

    // Nothing below may run without a token: clearTokenControls leaves lengthLabelBounds and
    // durationGroupBounds as they were, so the length control's frame would appear in the empty
    // state.
    if (! hasToken)
    {
        drawBold (g, "No chord selected", { 25, 73, width - 50, 20 }, 15.0f, palette.subtext1, centred);
        drawBold (g, "Choose a chord or add one from the timeline.", { 25, 98, width - 50, 18 }, 12.0f, palette.subtext0, centred);
        return;
    }

    const auto column = contentColumn (width);
    const auto x0 = column.left, m = column.width;

    // Without a placed button there is no anchor for the lines and neighbours.
    if (holdToPreviewButton.getWidth() > 0 && holdToPreviewButton.getHeight() > 0)
        drawContextLine (g);

    if (! expertMode)
    {
        drawBold (g, "Click an idea to use it. Hold any chord to hear it in context.", { x0, 97, m, 14 }, smallText, palette.subtext0, centred);
        drawBold (g, "Ideas", { x0, 116, 120, 18 }, smallText, palette.subtext1, left);
    }
    else
    {
        const auto summary = chordSummary();
        // Summary and verdict meet at the column's middle with 16 between them: in a column of 880
        // each gets 432, and the second starts 448 in.
        drawBold (g, summary.summary, { x0, 97, m / 2 - 8, 14 }, smallText, palette.subtext1, right);
        drawBold (g, summary.verdict, { x0 + m / 2 + 8, 97, m / 2 - 8, 14 }, smallText,
                  summary.fits ? palette.subtext0 : CadrelleUiColours::colorHarmonyOutsideScale(), left);

        // The labels fill the 84 that the layout keeps free left of the grid, and their tops match
        // the sharps row, the quality pads and the extension chips.
        drawBold (g, "Root", { x0, 116, 84, 20 }, smallText, palette.subtext1, left);
        drawBold (g, "Character", { x0, 172, 84, 24 }, smallText, palette.subtext1, left);
        drawBold (g, "Colour", { x0, 202, 84, 24 }, smallText, palette.subtext1, left);

        // The key to the pads' outside colour.
        g.setColour (CadrelleUiColours::colorHarmonyOutsideScale().withAlpha ((juce::uint8) 0xE6));
        g.fillEllipse ((float) x0, 149.0f, 5.0f, 5.0f);
        drawBold (g, "Outside key", { x0 + 9, 144, 84, 14 }, 10.0f, palette.subtext0, left);
    }

    if (m > 0)
    {
        g.setColour (palette.surface2.withAlpha ((juce::uint8) 0x66));
        g.fillRect (x0, 285, m, 1);
    }

    drawBold (g, "Bass", { x0, 294, 44, 26 }, smallText, palette.subtext1, left);
    // Both rectangles move with the widths of the chips to their right, so they are read from the
    // layout, not fixed here.
    drawBold (g, "Length", lengthLabelBounds, smallText, palette.subtext1, right);
    drawDurationFrame (g, durationGroupBounds);
}
