/*
 * Lays out a row of section chips, finds the chip under the pointer and turns mouse actions into
 * callbacks. getLayout decides which chain indices get a chip; hit-testing, the overflow menu and
 * painting each ask for it afresh, so they agree while the chain, selection and size stay the
 * same. getChipAtPosition gives a chain index from zero up for a section and a negative code for
 * anything else, and the mouse handlers branch on that. A press selects and arms a drag, drag
 * events swap entries in the row's own chain, and the release reports the new order once.
 */
#include "SectionRowComponent.h"
#include "MenuClick.h"
#include "SectionRowOverflowMenu.h"

#include "engine/MusicTheory.h"
#include "engine/ScaleLens.h"
#include "io/AsciiCase.h"
#include "io/Blanks.h"
#include "kit/widgets/PopupMenuPlacement.h"

#include <algorithm>

namespace
{
    constexpr float chipGap = 4.0f;
    constexpr float minChipWidth = 44.0f;
    constexpr float maxChipWidth = 58.0f;
    constexpr int maxSectionChips = 5;
    constexpr float overflowChipWidth = 34.0f;
    constexpr float addChipWidth = 26.0f;

    // One way to fill the row, as judged by measure: how many section chips, whether an overflow
    // chip joins them, the width each section chip gets and whether that width is wide enough.
    struct Candidate
    {
        int chips = 1;
        bool overflow = false;
        float chipWidth = maxChipWidth;
        bool fits = false;
    };

    // Takes the gaps and the fixed-width chips off the row and divides the rest among the section
    // chips. The width is clamped even when the candidate does not fit, so a last-resort layout
    // still has usable chips. chips must be at least 1, as it is the divisor.
    Candidate measure (int chips, bool overflow, bool addChip, float rowWidth)
    {
        const auto items = chips + (overflow ? 1 : 0) + (addChip ? 1 : 0);
        const auto gaps = items < 2 ? 0.0f : chipGap * (float) (items - 1);
        const auto utility = (addChip ? addChipWidth : 0.0f) + (overflow ? overflowChipWidth : 0.0f);
        const auto share = (rowWidth - gaps - utility) / (float) chips;

        // Comparing the share, not the summed widths, keeps an exact fit from failing on a
        // rounding error (330 wide, 5 chips of 49.2).
        return { chips, overflow, juce::jlimit (minChipWidth, maxChipWidth, share), share >= minChipWidth };
    }
}

juce::String SectionRowComponent::sectionLabel (const juce::String& name, int index)
{
    const auto trimmed = varnik::blanks::trim (name);
    // The position counts in the trimmed name, so every substring taken with it must come from
    // trimmed, not from name.
    const auto separator = SectionMode::labelSeparatorPosition (trimmed);

    if (separator > 0)
        return varnik::ascii::toUpperCase (varnik::blanks::trim (trimmed.substring (0, separator)));

    // A one-character name is kept as typed, while a label cut from before a separator is put in
    // capitals.
    if (trimmed.length() == 1)
        return trimmed;

    // Index 0 gives A and 25 gives Z; from 26 on the label is the one-based number, so 26 gives
    // 27.
    if (index >= 0 && index <= 25)
        return juce::String::charToString ((juce::juce_wchar) ('A' + index));

    return juce::String (index + 1);
}

juce::String SectionRowComponent::fullDisplayName (const juce::String& name, int index)
{
    const auto label = sectionLabel (name, index);
    const auto trimmed = varnik::blanks::trim (name);
    const auto separator = SectionMode::labelSeparatorPosition (trimmed);
    // The separator is three characters long, hence the 3. Without one the whole name is the rest:
    // "Chorus" at index 1 becomes "B - Chorus".
    const auto rest = separator > 0 ? varnik::blanks::trim (trimmed.substring (separator + 3)) : trimmed;

    // A name that is nothing but its label is shown once, so "b" does not turn into "b - b".
    return varnik::ascii::equalsIgnoreCase (rest, label) ? label : label + " - " + rest;
}

SectionRowComponent::Layout SectionRowComponent::getLayout() const
{
    Layout layout;
    const auto count = sections.size();

    if (count == 0)
        return layout;

    const auto rowWidth = (float) juce::jmax (getWidth(), 1);
    // The hit test and paint repeat this condition for the add chip; the three must change
    // together, or the chip is drawn where no space was kept for it or cannot be clicked.
    const auto addChip = count < SectionMode::SectionChain::maxSections;
    constexpr auto withOverflowChip = true;
    constexpr auto withoutOverflowChip = false;
    auto chosen = measure (1, withoutOverflowChip, addChip, rowWidth);

    if (count > 1)
    {
        const auto mostChips = juce::jmin (count, maxSectionChips);
        chosen = measure (mostChips, count > maxSectionChips, addChip, rowWidth);

        // Dropping even one chip hides a section, so every smaller candidate pays for an overflow
        // chip too. With 3 sections, an add chip and 160 pixels, three chips would get 40.7 each
        // and fail; two get exactly 44 and fit.
        for (int chips = mostChips - 1; ! chosen.fits && chips >= 2; --chips)
            chosen = measure (chips, withOverflowChip, addChip, rowWidth);

        // Taken even if it does not fit: one chip at its minimum width may then run past the row's
        // edge.
        if (! chosen.fits)
            chosen = measure (1, withOverflowChip, addChip, rowWidth);
    }

    layout.chipWidth = chosen.chipWidth;
    layout.showOverflow = chosen.overflow;

    const auto shown = chosen.overflow ? chosen.chips : count;
    // Clamped because selectedIndex may be -1 or lie past the end of a chain that has become
    // shorter.
    const auto selected = juce::jlimit (0, count - 1, selectedIndex);
    // Keeps the selected section in sight by giving it the last chip. With 8 sections, 5 chips and
    // section 6 selected, the row shows 0, 1, 2, 3, 6 and hides 4, 5, 7.
    const auto selectedTakesLastChip = chosen.overflow && shown >= 2 && selected >= shown;

    for (int index = 0; index < (selectedTakesLastChip ? shown - 1 : shown); ++index)
        layout.visibleIndices.push_back (index);

    if (selectedTakesLastChip)
        layout.visibleIndices.push_back (selected);

    return layout;
}

std::vector<int> SectionRowComponent::getHiddenSectionIndices (const Layout& layout) const
{
    std::vector<int> hidden;
    const auto& visible = layout.visibleIndices;

    // Searched by index rather than counted from the last chip, since the visible indices can have
    // a hole before the selected one.
    for (int index = 0; index < sections.size(); ++index)
        if (std::find (visible.begin(), visible.end(), index) == visible.end())
            hidden.push_back (index);

    return hidden;
}

juce::Rectangle<float> SectionRowComponent::chipArea (const Layout& layout, int position) const
{
    // position is the place in the row, not the chain index. Chips 58 wide start at 0, 62, 124 and
    // so on.
    return { (float) position * (layout.chipWidth + chipGap), 0.0f, layout.chipWidth, (float) getChipHeight() };
}

juce::Rectangle<float> SectionRowComponent::overflowChipArea (const Layout& layout) const
{
    const auto x = (float) layout.visibleIndices.size() * (layout.chipWidth + chipGap);
    return { x, 0.0f, overflowChipWidth, (float) getChipHeight() };
}

juce::Rectangle<float> SectionRowComponent::addChipArea (const Layout& layout) const
{
    auto x = (float) layout.visibleIndices.size() * (layout.chipWidth + chipGap);

    if (layout.showOverflow)
        x += overflowChipWidth + chipGap;

    return { x, 0.0f, addChipWidth, (float) getChipHeight() };
}

int SectionRowComponent::getChipAtPosition (juce::Point<int> position) const
{
    if (position.y < 0 || position.y >= getChipHeight())
        return noChipCode;

    const auto layout = getLayout();
    const auto x = (float) position.x;
    // The right edge is excluded, so a 58 wide chip at 0 takes x from 0 to 57. The four pixels of
    // gap after it belong to no chip.
    const auto within = [x] (juce::Rectangle<float> area) { return area.getX() <= x && x < area.getRight(); };

    for (size_t i = 0; i < layout.visibleIndices.size(); ++i)
        if (within (chipArea (layout, (int) i)))
            return layout.visibleIndices[i];

    if (layout.showOverflow && within (overflowChipArea (layout)))
        return overflowChipCode;

    if (sections.size() < SectionMode::SectionChain::maxSections && within (addChipArea (layout)))
        return addChipCode;

    return noChipCode;
}

// A row lower than 50 is all chip; a higher one leaves at least 24 pixels under the chips. Height
// 49 gives 49, 50 gives 26, and 60 or more gives 36.
int SectionRowComponent::getChipHeight() const { return getHeight() < 50 ? getHeight() : juce::jlimit (24, 36, getHeight() - 24); }

juce::String SectionRowComponent::scaleBadgeText (const SectionMode::SectionData& section)
{
    if (! section.ownScale)
        return {};

    auto scale = varnik::blanks::trim (section.scale);

    // A long spelling ("Harmonic Minor") still gets its short name; an unknown one is shown as
    // typed rather than as the Major that normalising would make of it.
    if (MusicTheory::findScaleExact (scale) == nullptr)
    {
        const auto normalised = MusicTheory::normaliseScaleName (scale);

        if (normalised != "Major")
            scale = normalised;
    }

    // The outer trim removes the joining space when the root or the scale name is empty.
    return varnik::blanks::trim (varnik::blanks::trim (section.rootKey) + " " + ScaleLens::shortScaleName (scale));
}

void SectionRowComponent::showOverflowMenu()
{
    const auto layout = getLayout();
    const auto hidden = getHiddenSectionIndices (layout);

    if (hidden.empty())
        return;

    const auto chip = overflowChipArea (layout);
    const juce::Rectangle<int> target { juce::roundToInt (chip.getX()), 0, (int) overflowChipWidth, juce::roundToInt (chip.getHeight()) };
    const auto options = juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea (localAreaToGlobal (target));

    // The row may be gone by the time the menu answers, so the callback checks a safe pointer. It
    // keeps its own copy of hidden because the result is a place in the list the menu was built
    // from, even if the layout has changed since.
    juce::Component::SafePointer<SectionRowComponent> safeRow (this);
    varnik::PopupMenuPlacement::showWithinEditor (SectionRowOverflowMenu::build (*this, hidden), options, [safeRow, hidden] (int result)
    {
        if (safeRow != nullptr)
            SectionRowOverflowMenu::choose (*safeRow, hidden, result);
    });
}

void SectionRowComponent::mouseMove (const juce::MouseEvent& e)
{
    const auto code = getChipAtPosition (e.getPosition());
    setMouseCursor (code != noChipCode ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);

    // Moves within one chip end here, so the repaint and the callback come only when the target
    // changes.
    if (code == hoverCode)
        return;

    hoverCode = code;
    repaint();

    if (onHoverChanged)
        onHoverChanged();
}

void SectionRowComponent::mouseExit (const juce::MouseEvent&)
{
    hoverCode = noChipCode;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();

    if (onHoverChanged)
        onHoverChanged();
}

void SectionRowComponent::mouseDown (const juce::MouseEvent& e)
{
    const auto code = getChipAtPosition (e.getPosition());

    if (code == overflowChipCode)
    {
        if (e.mods.isLeftButtonDown() || isMenuClick (e.mods))
            showOverflowMenu();

        return;
    }

    if (code == addChipCode)
    {
        if (e.mods.isLeftButtonDown() && onAddSection)
            onAddSection();

        return;
    }

    // Turns away noChipCode, which is negative like the other special codes, before code is used
    // as an index.
    if (! juce::isPositiveAndBelow (code, sections.size()))
        return;

    // Tested before the drag is armed, so a context click neither selects the section nor lets it
    // be dragged.
    if (isMenuClick (e.mods))
    {
        if (onSectionContextMenu)
            onSectionContextMenu (code, this, e.getScreenPosition());

        return;
    }

    dragIndex = code;

    if (code != selectedIndex)
    {
        selectedIndex = code;
        repaint();
    }

    // Reported even when the section was already selected.
    if (onSectionSelected)
        onSectionSelected (code);
}

void SectionRowComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (dragIndex < 0)
        return;

    const auto code = getChipAtPosition (e.getPosition());

    // The last test guards against a chain that was replaced by a shorter one during the drag.
    if (! juce::isPositiveAndBelow (code, sections.size()) || code == dragIndex || dragIndex >= sections.size())
        return;

    std::swap (sections[dragIndex], sections[code]);

    // The selection names a section, not a place: the editor commits it with the new order,
    // and left on its place it would send the next edit to the neighbour that moved in.
    if (selectedIndex == dragIndex)
        selectedIndex = code;
    else if (selectedIndex == code)
        selectedIndex = dragIndex;

    // The dragged section now lives at code, so the next swap starts there. Dragging A right
    // through A B C gives B A C, then B C A.
    dragIndex = code;
    dragMoved = true;
    repaint();
}

void SectionRowComponent::mouseUp (const juce::MouseEvent&)
{
    // The drag state is cleared before the callback, so whatever the callback does to the row
    // finds no drag under way. A plain click never set dragMoved and reports no reordering.
    const auto moved = dragMoved;
    dragIndex = -1;
    dragMoved = false;

    if (moved && onSectionsReordered)
        onSectionsReordered();
}

void SectionRowComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto code = getChipAtPosition (e.getPosition());

    if (juce::isPositiveAndBelow (code, sections.size()) && e.mods.isLeftButtonDown() && onSectionDoubleClicked)
        onSectionDoubleClicked (code);
}

juce::String SectionRowComponent::getTooltip()
{
    if (juce::isPositiveAndBelow (hoverCode, sections.size()))
    {
        const auto& section = sections[hoverCode];
        auto text = fullDisplayName (section.name, hoverCode);

        if (section.ownScale)
            text << " (" << varnik::blanks::trim (section.rootKey + " " + section.scale) << ")";

        return text;
    }

    if (hoverCode == overflowChipCode)
        return "More sections";

    if (hoverCode == addChipCode)
        return "Add empty section";

    return {};
}
