#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look-and-feel of the arrangement voice tabs (Bass, Body, Shimmer).
    Starts with the current palette's standard colours. Message thread.
*/
class RoleTabLookAndFeel : public juce::LookAndFeel_V4
{
public:
    RoleTabLookAndFeel();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoleTabLookAndFeel)
};
