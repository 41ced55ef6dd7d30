#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look-and-feel of pill-shaped toggle buttons such as the output layer pills.
    Starts with the current palette's standard colours. Message thread.
*/
class OutputPillLookAndFeel : public juce::LookAndFeel_V4
{
public:
    OutputPillLookAndFeel();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputPillLookAndFeel)
};
