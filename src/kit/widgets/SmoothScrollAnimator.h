#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace varnik
{
    /** Glides a viewport's view toward a target position, one step per display refresh, with an
        exponential ease (time constant 45 ms). Only clicky wheel notches glide; everything the
        animator cannot own (smooth or inertial wheels, modifier keys, pressed buttons) is handed
        back to JUCE's own viewport handling.

        Frames come from a juce::VBlankAttachment that exists only while a glide may run. That
        attachment carries no timestamp, so its callback reads the clock and calls advanceFrame;
        advanceFrame is public so a frame can be driven with any time.

        Message thread only.
    */
    class SmoothScrollAnimator
    {
    public:
        /** Whether wheel scrolling may move the view on an axis whose scroll bar is hidden. */
        struct Permissions
        {
            bool vertical = false;
            bool horizontal = false;
        };

        /** Where frames take their time and their on-screen test from. An empty function
            selects the real one (the high-resolution clock, Component::isShowing).
        */
        struct FrameEnvironment
        {
            std::function<double()> nowSeconds;
            std::function<bool()> viewportShowing;
        };

        SmoothScrollAnimator (juce::Viewport& viewportToScroll, std::function<Permissions()> permissionsProvider);
        ~SmoothScrollAnimator();

        /** What the viewport does with a wheel event after the animator has seen it. */
        enum class WheelOutcome
        {
            taken,           ///< gliding, or swallowed by a glide that has reached the end
            defaultHandling, ///< JUCE's viewport handling: scroll at once
            passOn           ///< nothing here can scroll: an outer scrollable component may take it
        };

        WheelOutcome handleWheel (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel);

        void start();
        void stop();

        /** One display-refresh step at time t (seconds on the same clock as nowSeconds). */
        void advanceFrame (double t);

        void setFrameEnvironment (FrameEnvironment environment);

        bool isRunning() const noexcept { return running; }
        juce::Point<double> getTarget() const noexcept { return target; }

    private:
        double now() const;
        bool viewportShowing() const;
        juce::Point<double> clampedToContent (juce::Point<double> position) const;

        juce::Viewport& viewport;
        std::function<Permissions()> permissions;
        FrameEnvironment frameEnvironment;
        std::unique_ptr<juce::VBlankAttachment> vblank;
        juce::Point<double> current;
        juce::Point<double> target;
        juce::Point<int> lastViewPosition;
        double startTime = 0.0;
        std::optional<double> lastFrameTime;
        bool running = false;
        bool inFrameCallback = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmoothScrollAnimator)
    };

    namespace SmoothScrollDetail
    {
        /** Ends a glide on any press inside the viewport (content and scroll bars included).
            Message thread.
        */
        class ClickStopper : public juce::MouseListener
        {
        public:
            explicit ClickStopper (SmoothScrollAnimator* animatorToStop) : animator (animatorToStop) {}
            ~ClickStopper() override = default;

            void mouseDown (const juce::MouseEvent&) override
            {
                if (animator != nullptr)
                    animator->stop();
            }

        private:
            SmoothScrollAnimator* animator;
        };
    }
}
