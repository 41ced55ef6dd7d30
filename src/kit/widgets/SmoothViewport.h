#pragma once

#include "SmoothScrollAnimator.h"

namespace varnik
{
    /** A viewport whose clicky mouse-wheel notches glide instead of jump. Any other way of
        moving the view (a click, a key, a scroll bar drag, a resize, hiding the viewport) stops
        a glide at once.

        The owner sets scrollPermissions together with setScrollBarsShown: they are the two
        "allow scrolling without scroll bar" flags, vertical then horizontal.

        Message thread only.
    */
    class SmoothViewport : public juce::Viewport
    {
    public:
        SmoothViewport();
        ~SmoothViewport() override;

        void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
        void visibilityChanged() override;
        bool keyPressed (const juce::KeyPress& key) override;
        void resized() override;

        SmoothScrollAnimator& getAnimator() noexcept { return animator_; }

        SmoothScrollAnimator::Permissions scrollPermissions;

    private:
        SmoothScrollAnimator animator_;
        SmoothScrollDetail::ClickStopper clickStopper_;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmoothViewport)
    };
}
