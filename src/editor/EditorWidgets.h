#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The "Auto-Advance" toggle of the sections area. Message thread. */
class AutoAdvanceButton : public juce::TextButton
{
public:
    AutoAdvanceButton() : juce::TextButton ("Auto-Advance")
    {
        setClickingTogglesState (true);
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoAdvanceButton)
};

/** The rotary knob of the arrangement and output rows; its owner sets what a popup-menu
    click opens. Message thread.
*/
class ArrangementKnob : public juce::Slider
{
public:
    ArrangementKnob() = default;

    std::function<void()> onRightClick;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrangementKnob)
};

/** The one-line hint at the right end of the status row. Message thread. */
class DockTipLabel : public juce::Label
{
public:
    DockTipLabel() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DockTipLabel)
};
