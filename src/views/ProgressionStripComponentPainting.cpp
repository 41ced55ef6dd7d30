/*
 * Draws the strip's rounded background and then its chips, one per token, from the rectangles in
 * the layout cache. The cache is rebuilt during the paint, before the hint or a chip reads it, so
 * edits to tokens, timings or size show up without a separate layout call. Selection outranks
 * hover in a chip's colours, and hover outranks the token's own kind.
 */
#include "ProgressionStripComponent.h"

#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeState.h"

namespace
{
    // A text box at least this large also shows the length under the label.
    constexpr int lengthLineMinWidth = 58, lengthLineMinHeight = 28;

    const juce::String emptyHint { "Click or right-click to add your first chord" };

    juce::Font labelFont() { return { 13.0f, juce::Font::bold }; }
    juce::Font lengthFont() { return { 10.0f, juce::Font::bold }; }
}

void ProgressionStripComponent::paint (juce::Graphics& g)
{
    const auto& palette = varnik::theme::palette();
    const auto width = (float) getWidth(), height = (float) getHeight();

    g.setColour (palette.base.withAlpha ((juce::uint8) 209));
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 6.0f);
    g.setColour (palette.surface2.withAlpha ((juce::uint8) 158));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (width - 1.0f, 0.0f), juce::jmax (height - 1.0f, 0.0f), 6.0f, 1.0f);

    // Must precede the chips: it leaves one rectangle per token, which paintChip() relies on when
    // it indexes chipBounds unchecked.
    recalculateLayout();

    if (tokens.empty() && editingEnabled)
    {
        g.setColour (palette.subtext0);
        g.setFont (juce::Font (13.0f));
        g.drawFittedText (emptyHint, layoutArea, juce::Justification::centred, 1);
    }

    for (int i = 0; i < (int) tokens.size(); ++i)
        paintChip (g, i);
}

void ProgressionStripComponent::paintChip (juce::Graphics& g, int index) const
{
    const auto chip = chipBounds[(size_t) index];

    // Too narrow to show anything once the body is inset by 1 px on both sides.
    if (chip.getWidth() < 2)
        return;

    const auto& palette = varnik::theme::palette();
    const auto& token = tokens[(size_t) index];
    const auto selected = index == selectedChordIndex;
    const auto hovered = index == hoveredChordIndex;
    const juce::Rectangle<float> body ((float) chip.getX() + 1.0f, (float) chip.getY() + 1.0f,
                                       (float) juce::jmax (chip.getWidth() - 2, 0), (float) juce::jmax (chip.getHeight() - 2, 0));

    g.setColour (selected || hovered ? palette.surface1 : token.isRest ? palette.base : palette.surface0);
    g.fillRoundedRectangle (body, 4.0f);

    if (! token.structured)
    {
        g.setColour (CadrelleUiColours::colorHarmonyOutsideScaleBorder().withAlpha ((juce::uint8) 184));
        g.fillRoundedRectangle ((float) chip.getX() + 1.0f, (float) chip.getY() + 4.0f, 3.0f, (float) juce::jmax (chip.getHeight() - 8, 0), 2.0f);
    }

    g.setColour (selected ? palette.mauve : hovered ? palette.overlay2 : palette.surface2);
    g.drawRoundedRectangle (body, 4.0f, selected ? 2.0f : 1.0f);

    // The label of an unstructured token moves clear of its stripe.
    auto box = chip.reduced (6, 4);

    if (! token.structured)
        box.removeFromLeft (juce::jmin (4, box.getWidth()));

    g.setColour (token.structured ? palette.text : CadrelleUiColours::colorWarningText());
    g.setFont (labelFont());

    // Measured after the padding and stripe are taken off: a chip 70 wide leaves 58 and can show
    // its length, but an unstructured one leaves 54 and shows the label alone.
    if (box.getWidth() < lengthLineMinWidth || box.getHeight() < lengthLineMinHeight)
    {
        g.drawFittedText (labelForToken (token), box, juce::Justification::centredLeft, 1);
        return;
    }

    // removeFromTop() also shrinks box, so the length below gets what remains, at least 10 px.
    g.drawFittedText (labelForToken (token), box.removeFromTop (18), juce::Justification::centredLeft, 1);
    g.setColour (palette.subtext0);
    g.setFont (lengthFont());
    // This is the written length, even when compiled timings set the chip's width.
    g.drawFittedText (lengthTextForBars (durationBarsForToken (index)), box, juce::Justification::centredLeft, 1);
}
