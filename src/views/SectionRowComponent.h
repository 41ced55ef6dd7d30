#pragma once

#include "state/SectionChain.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The section chips of the song. Keeps its own copy of the section list. Message thread. */
class SectionRowComponent : public juce::Component
{
public:
    SectionRowComponent() = default;

    struct Layout
    {
        std::vector<int> order; // section indices in chip order
        float chipWidth = 0.0f;
    };

    std::function<void (int)> onSectionChosen;
    std::function<void (int)> onSectionPlayed;
    std::function<void()> onRowChanged;
    std::function<void()> onAddSection;
    std::function<void()> onNameLineRefresh;
    std::function<void (int, juce::Component*, juce::Point<int>)> onContextMenu;

    Layout getLayout() const { return {}; }

    /** The short chip label: the part before " - " (or the en-dash form), a one-character name,
        else the letter or number of the position.
    */
    static juce::String sectionLabel (const juce::String& name, int index);

    /** The label and the rest of the name, for menus, tooltips and the section name line. */
    static juce::String fullDisplayName (const juce::String& name, int index);

    /** The hover codes besides a section index. */
    static constexpr int addChipCode = -1, overflowChipCode = -2, noChipCode = -99;

    SectionMode::SectionChain sections;
    int playingIndex = -1;
    int selectedIndex = -1;
    int upNextIndex = -1;
    int hoverCode = noChipCode;
    int dragIndex = -1;
    bool dragMoved = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionRowComponent)
};
