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

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override {} // drags and releases reach nothing behind
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;

    std::function<void()> onClick;

    /** The owner writes it and repaints the scrim when it changed. */
    bool dimmed = true;

private:

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalScrimComponent)
};
