#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Saves, loads and deletes the projects in the product's projects folder. Message thread. */
class ProjectLibraryOverlay : public juce::Component
{
public:
    ProjectLibraryOverlay() = default;

    std::function<void (const juce::String& name, const juce::String& description)> onSave;
    std::function<void (const juce::File&)> onLoad;
    std::function<void (const juce::File&)> onDelete;
    std::function<void()> onOpenFolder;

    void applyThemeColours() {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectLibraryOverlay)
};
