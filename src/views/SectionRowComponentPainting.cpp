/*
 * Paints the row from the same getLayout result that hit-testing uses. paint draws the visible
 * section chips, then the overflow chip and the add chip when they apply. A section chip is built
 * in layers: fill, hover tint, outline, playing or next marker, then text, so later layers cover
 * earlier ones. Selection, hover, playing and next are read by comparing the chain index with the
 * row's fields, and nothing here changes them.
 */
#include "SectionRowComponent.h"

#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

#include <cmath>

namespace
{
    constexpr float cornerRadius = 4.0f;

    juce::Rectangle<float> insetOf (juce::Rectangle<float> area)
    {
        // The half-pixel shift centres a one-pixel outline on whole pixels, so it stays sharp and
        // inside the area. The size stops at zero for tiny areas.
        return { area.getX() + 0.5f, area.getY() + 0.5f, juce::jmax (area.getWidth() - 1.0f, 0.0f), juce::jmax (area.getHeight() - 1.0f, 0.0f) };
    }

    juce::Colour withAlpha (juce::Colour colour, int alpha)
    {
        // The cast picks the overload that takes 0 to 255; the float one expects 0 to 1. An alpha
        // of 51 is a fifth opaque.
        return colour.withAlpha ((juce::uint8) alpha);
    }

    juce::Font labelFont() { return { 12.0f, juce::Font::bold }; }
    juce::Font badgeFont() { return { 10.0f, juce::Font::plain }; }

    int widthOf (const juce::Font& font, const juce::String& text)
    {
        // Rounded up, so text drawn in a box of this width is not cut short for a missing fraction
        // of a pixel.
        return (int) std::ceil (font.getStringWidthFloat (text));
    }
}

void SectionRowComponent::drawUtilityChip (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, bool hovered) const
{
    const auto& palette = varnik::theme::palette();
    const auto inset = insetOf (area);

    g.setColour (palette.surface0);
    g.fillRoundedRectangle (area, cornerRadius);

    if (hovered)
    {
        g.setColour (withAlpha (palette.mauve, 26));
        g.fillRoundedRectangle (inset, cornerRadius);
        g.setColour (withAlpha (palette.mauve, 153));
        g.drawRoundedRectangle (inset, cornerRadius, 1.0f);
    }
    else
    {
        g.setColour (withAlpha (palette.mauve, 51));
        g.drawRoundedRectangle (inset, cornerRadius, 0.8f);
    }

    g.setColour (CadrelleUiColours::colorAccentText().withAlpha (hovered ? 1.0f : 0.8f));
    g.setFont (juce::Font (14.0f, juce::Font::bold));
    g.drawFittedText (text,
                      { juce::roundToInt (area.getX()) + 2, juce::roundToInt (area.getY()),
                        juce::jmax (juce::roundToInt (area.getWidth()) - 4, 0), juce::jmax (juce::roundToInt (area.getHeight()), 0) },
                      juce::Justification::centred, 1);
}

void SectionRowComponent::paintSectionChip (juce::Graphics& g, const Layout& layout, int position) const
{
    const auto& palette = varnik::theme::palette();
    // position places the chip on the row, index names the section in the chain; they differ once
    // the selected section has taken the last chip.
    const auto index = layout.visibleIndices[(size_t) position];
    const auto& section = sections[index];
    const auto selected = index == selectedIndex;
    const auto hovered = index == hoverCode;
    const auto chip = chipArea (layout, position);
    const auto inset = insetOf (chip);
    const auto h = chip.getHeight();
    const auto centre = chip.getCentreX();

    g.setColour (selected ? palette.surface1 : palette.surface0);
    g.fillRoundedRectangle (chip, cornerRadius);

    if (hovered)
    {
        g.setColour (withAlpha (palette.surface1, 184));
        g.fillRoundedRectangle (inset, cornerRadius);
    }

    if (selected)
    {
        g.setColour (withAlpha (palette.mauve, 209));
        g.drawRoundedRectangle (inset, cornerRadius, 1.0f);
        g.setColour (palette.mauve);
        // The selection bar sits at the bottom and the playing bar at the top, so a chip that is
        // both shows both.
        g.fillRoundedRectangle (centre - 12.0f, h - 4.0f, 24.0f, 2.0f, 2.0f);
    }
    else
    {
        g.setColour (withAlpha (palette.surface2, hovered ? 178 : 117));
        g.drawRoundedRectangle (inset, cornerRadius, 1.0f);
    }

    // Playing is tested first: a section that is also next shows only the filled playing bar.
    if (index == playingIndex)
    {
        g.setColour (withAlpha (palette.text, 31));
        g.fillRoundedRectangle (chip, cornerRadius);
        g.setColour (palette.mauve);
        g.fillRoundedRectangle (centre - 12.0f, 3.0f, 24.0f, 3.0f, 2.0f);
    }
    else if (index == upNextIndex)
    {
        g.setColour (palette.mauve);
        // With its one-pixel stroke this outline covers the same 24 by 3 pixels as the playing
        // bar, so the marker does not jump when next becomes playing.
        g.drawRoundedRectangle (centre - 11.5f, 3.5f, 23.0f, 2.0f, 2.0f, 1.0f);
    }

    const auto label = sectionLabel (section.name, index);
    const auto badge = scaleBadgeText (section);
    const auto raised = selected || hovered;
    const auto x = juce::roundToInt (chip.getX()) + 3;
    const auto available = juce::jmax (juce::roundToInt (chip.getWidth()) - 6, 0);
    const auto height = juce::jmax (juce::roundToInt (h), 0);

    g.setColour (raised ? varnik::theme::roles::textOnRaised() : palette.subtext1);
    g.setFont (labelFont());

    if (badge.isEmpty())
    {
        // A label without a badge may be squeezed to 72 percent of its width before it is
        // shortened.
        g.drawFittedText (label, { x, 0, available, height }, juce::Justification::centred, 1, 0.72f);
        return;
    }

    // The badge gives way first, but never squeezes the label below nine pixels.
    const auto labelWidth = widthOf (labelFont(), label);
    // The 3 is the gap between the texts. With 38 pixels available, a 40 wide label and a 30 wide
    // badge, the badge gets 26 and the label 9. With 52 available and a 10 wide label, both keep
    // their full width.
    const auto badgeWidth = juce::jmax (juce::jmin (widthOf (badgeFont(), badge), available - 3 - juce::jmin (labelWidth, 9)), 0);
    const auto labelShown = juce::jmax (juce::jmin (available - 3 - badgeWidth, labelWidth), 0);
    // Centres label, gap and badge as one group; in the second case 9 pixels are left over, so the
    // group starts 4 in.
    const auto left = x + (available - labelShown - badgeWidth - 3) / 2;

    g.drawText (label, juce::Rectangle<int> { left, 0, labelShown, height }, juce::Justification::centredRight, true);

    const auto lavender = palette[varnik::theme::familySlot (varnik::theme::Slot::lavender)];
    g.setColour (withAlpha (varnik::theme::ink (lavender, palette.surface0, 4.5f), raised ? 224 : 173));
    g.setFont (badgeFont());
    g.drawText (badge, juce::Rectangle<int> { left + labelShown + 3, 0, badgeWidth, height }, juce::Justification::centredLeft, true);
}

void SectionRowComponent::paint (juce::Graphics& g)
{
    const auto layout = getLayout();

    for (size_t position = 0; position < layout.visibleIndices.size(); ++position)
        paintSectionChip (g, layout, (int) position);

    if (layout.showOverflow)
    {
        // Counts what the chips leave out: 8 sections with 5 visible read "+3".
        const auto hiddenCount = sections.size() - (int) layout.visibleIndices.size();
        drawUtilityChip (g, overflowChipArea (layout), "+" + juce::String (hiddenCount), hoverCode == overflowChipCode);
    }

    if (sections.size() < SectionMode::SectionChain::maxSections)
        drawUtilityChip (g, addChipArea (layout), "+", hoverCode == addChipCode);
}
