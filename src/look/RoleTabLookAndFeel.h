#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws the voice tabs: a rounded body by state, the voice's accent outline and a bar at the
    left edge while the tab is selected. The accent is read from roleTabAccentColourId.
    Stateless. Message thread.
*/
class RoleTabLookAndFeel : public juce::LookAndFeel_V4
{
public:
    RoleTabLookAndFeel();
    ~RoleTabLookAndFeel() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoleTabLookAndFeel)
};
