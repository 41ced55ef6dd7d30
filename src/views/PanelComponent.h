#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A titled panel that hosts child controls, such as the progression text panel.
    Message thread.
*/
class PanelComponent : public juce::Component
{
public:
    PanelComponent() = default;

    void setTitle (const juce::String& newTitle)
    {
        if (title == newTitle)
            return;

        title = newTitle;
        repaint();
    }

    const juce::String& getTitle() const noexcept { return title; }

private:
    juce::String title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelComponent)
};
