#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The card on how the layers are routed to MIDI channels. Message thread. */
class ArrangementHelpComponent : public juce::Component
{
public:
    ArrangementHelpComponent() = default;

    std::function<void()> onClose;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrangementHelpComponent)
};
