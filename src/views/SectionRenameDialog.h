#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Renames one section. Message thread. */
class SectionRenameDialog : public juce::Component
{
public:
    SectionRenameDialog() = default;

    std::function<void (int, const juce::String&)> onRename;
    std::function<void (const juce::String&)> onError;
    std::function<void()> onLayout;

    void applyThemeColours() {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionRenameDialog)
};
