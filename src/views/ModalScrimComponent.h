#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A full-canvas click catcher behind dialogs and popovers. Dimmed, it veils what lies
    under it in the current theme; undimmed it paints nothing but still takes every press.
    Message thread.
*/
class ModalScrimComponent : public juce::Component
{
public:
    ModalScrimComponent() = default;

    std::function<void()> onClick;

    void setDimmed (bool shouldDim);
    bool isDimmed() const noexcept { return dimmed; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    bool dimmed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalScrimComponent)
};
