/*
 * Builds the menu of hidden sections and applies the chosen item to the row. Both functions must
 * be given the same hidden list, since an item's id is its place in that list.
 */
#include "SectionRowOverflowMenu.h"

namespace SectionRowOverflowMenu
{
    juce::PopupMenu build (const SectionRowComponent& row, const std::vector<int>& hidden)
    {
        juce::PopupMenu menu;

        for (size_t i = 0; i < hidden.size(); ++i)
        {
            const auto index = hidden[i];

            // An index no longer in the chain is skipped, but the other items keep their ids.
            if (juce::isPositiveAndBelow (index, row.sections.size()))
                menu.addItem ((int) i + 1, SectionRowComponent::fullDisplayName (row.sections[index].name, index), true,
                              index == row.selectedIndex);
        }

        return menu;
    }

    void choose (SectionRowComponent& row, const std::vector<int>& hidden, int result)
    {
        // Zero is what a dismissed menu returns, which is why ids start at 1.
        if (result <= 0 || result > (int) hidden.size())
            return;

        // With hidden 4, 5, 7, result 2 selects section 5.
        const auto index = hidden[(size_t) (result - 1)];

        if (index != row.selectedIndex)
        {
            row.selectedIndex = index;
            row.repaint();
        }

        if (row.onSectionSelected)
            row.onSectionSelected (index);
    }
}
