#pragma once

#include "SectionRowComponent.h"

/** The section row's list of hidden sections, apart from the menu window so that what an item
    names and what choosing it does can be checked without showing a menu. Message thread.
*/
namespace SectionRowOverflowMenu
{
    /** Item i + 1 names hidden[i], ticked when it is the row's selection. */
    juce::PopupMenu build (const SectionRowComponent& row, const std::vector<int>& hidden);

    /** Selects the hidden section a menu result names and reports it; a dismissed menu or a
        result that names no item does nothing.
    */
    void choose (SectionRowComponent& row, const std::vector<int>& hidden, int result);
}
