#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A section's own key and scale, or the song's. Message thread. */
class SectionScalePopover : public juce::Component
{
public:
    SectionScalePopover() = default;

    /** Section, own scale, root, scale name. */
    std::function<void (int, bool, const juce::String&, const juce::String&)> onApply;
    std::function<void()> onLayout;

    int sectionIndex = -1;
    bool pending = false;

    void applyThemeColours() {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionScalePopover)
};
