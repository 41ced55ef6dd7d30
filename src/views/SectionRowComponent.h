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

    SectionMode::SectionChain sections;
    int playingIndex = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionRowComponent)
};
