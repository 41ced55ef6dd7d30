#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws pill toggles such as the output layer pills: a rounded body by state and, while on,
    an outline in the accent read from pillAccentColourId. Stateless. Message thread.
*/
class OutputPillLookAndFeel : public juce::LookAndFeel_V4
{
public:
    OutputPillLookAndFeel();
    ~OutputPillLookAndFeel() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputPillLookAndFeel)
};
