#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Asks a yes/no question over the editor. Message thread. */
class ConfirmationDialog : public juce::Component
{
public:
    ConfirmationDialog() = default;

    std::function<void()> onLayout;

    void applyThemeColours() {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmationDialog)
};
