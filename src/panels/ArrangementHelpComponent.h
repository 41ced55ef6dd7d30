#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The card that tells on which MIDI channel each layer goes out: channel 1 what Output
    chooses, channels 2, 3 and 4 Bass, Body and Shimmer. It paints everything from the current
    theme at each paint and keeps no state but its Close button, which fires onClose (skipped
    while empty). Message thread only.
*/
class ArrangementHelpComponent : public juce::Component
{
public:
    ArrangementHelpComponent();
    ~ArrangementHelpComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    std::function<void()> onClose;
    juce::TextButton closeButton { "Close" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrangementHelpComponent)
};
