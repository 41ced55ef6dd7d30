/*
 * Turns wheel notches into a target position and eases the viewport towards it frame by frame.
 * handleWheel sets or extends the target and calls start; the display callback then runs
 * advanceFrame until the view arrives or stop is called. current keeps the fractional position
 * that the viewport's whole pixels would lose. lastViewPosition holds the position the glide last
 * saw, so a differing view means something else moved it and the glide gives way.
 */
#include "SmoothScrollAnimator.h"

#include <cmath>
#include <limits>

namespace varnik
{
    namespace
    {
        constexpr double easeTimeConstant = 0.045;
        constexpr double longestFrame = 0.05;
        constexpr int fallbackStep = 16;

        // Below the smallest normal float a wheel delta is noise; NaN and infinity still count.
        bool isZeroDelta (float delta)
        {
            return std::abs (delta) <= std::numeric_limits<float>::min();
        }

        // Pixels for one notch: with a step of 16 and a delta of 0.25 this gives 16 * 0.25 * 14 =
        // 56. Results under one pixel are raised to a full one, so that a tiny delta still moves
        // the view.
        double movementFor (float delta, const juce::ScrollBar& bar)
        {
            if (isZeroDelta (delta))
                return 0.0;

            // The cast drops fractions, so a step size of 0.5 becomes 0 and takes the fallback
            // too.
            auto step = (int) bar.getSingleStepSize();
            if (step <= 0)
                step = fallbackStep;

            const auto m = (double) step * (double) delta * 14.0;
            if (m > 0.0 && m < 1.0)
                return 1.0;
            if (m < 0.0 && m > -1.0)
                return -1.0;
            return m;
        }

        juce::Point<int> rounded (juce::Point<double> p)
        {
            return { juce::roundToInt (p.x), juce::roundToInt (p.y) };
        }
    }

    SmoothScrollAnimator::SmoothScrollAnimator (juce::Viewport& viewportToScroll, std::function<Permissions()> permissionsProvider)
        : viewport (viewportToScroll)
        , permissions (std::move (permissionsProvider))
    {
    }

    SmoothScrollAnimator::~SmoothScrollAnimator()
    {
        // The callback captures this, so the attachment has to go before the members it uses.
        running = false;
        vblank.reset();
    }

    // Set this while no glide runs: startTime and lastFrameTime are readings of the clock in use,
    // and a change midway would mix two clocks in one time step.
    void SmoothScrollAnimator::setFrameEnvironment (FrameEnvironment environment)
    {
        frameEnvironment = std::move (environment);
    }

    double SmoothScrollAnimator::now() const
    {
        if (frameEnvironment.nowSeconds)
            return frameEnvironment.nowSeconds();
        return juce::Time::getMillisecondCounterHiRes() / 1000.0;
    }

    bool SmoothScrollAnimator::viewportShowing() const
    {
        if (frameEnvironment.viewportShowing)
            return frameEnvironment.viewportShowing();
        return viewport.isShowing();
    }

    juce::Point<double> SmoothScrollAnimator::clampedToContent (juce::Point<double> position) const
    {
        auto* content = viewport.getViewedComponent();
        if (content == nullptr)
            return {};

        const auto contentBounds = content->getBoundsInParent();
        // Content smaller than the view gives a limit of 0, which pins that axis to its start.
        const auto maxX = (double) juce::jmax (0, contentBounds.getWidth() - viewport.getViewWidth());
        const auto maxY = (double) juce::jmax (0, contentBounds.getHeight() - viewport.getViewHeight());
        return { juce::jlimit (0.0, maxX, position.x), juce::jlimit (0.0, maxY, position.y) };
    }

    SmoothScrollAnimator::WheelOutcome SmoothScrollAnimator::handleWheel (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
    {
        const auto& mods = event.mods;
        const bool glides = ! wheel.isSmooth && ! wheel.isInertial
                            && ! (isZeroDelta (wheel.deltaX) && isZeroDelta (wheel.deltaY))
                            && ! (mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown() || mods.isAnyMouseButtonDown());

        auto* content = viewport.getViewedComponent();
        if (! glides || content == nullptr)
        {
            stop();
            return WheelOutcome::defaultHandling;
        }

        const auto allowed = permissions ? permissions() : Permissions {};
        const auto contentBounds = content->getBoundsInParent();
        // With its bar hidden, an axis scrolls only if permitted and if content lies outside the
        // view: a negative position means some is above, a bottom past the height means some is
        // below.
        const bool canScrollVertically = viewport.getVerticalScrollBar().isVisible()
            || (permissions && allowed.vertical && (contentBounds.getY() < 0 || contentBounds.getBottom() > viewport.getHeight()));
        const bool canScrollHorizontally = viewport.getHorizontalScrollBar().isVisible()
            || (permissions && allowed.horizontal && (contentBounds.getX() < 0 || contentBounds.getRight() > viewport.getWidth()));

        // JUCE's viewport would swallow these (it asks to move even when clamping leaves the
        // view where it is), so the event goes straight to the parent, where an outer
        // scrollable area can take it.
        if (! canScrollVertically && ! canScrollHorizontally)
        {
            stop();
            return WheelOutcome::passOn;
        }

        const auto mx = movementFor (wheel.deltaX, viewport.getHorizontalScrollBar());
        const auto my = movementFor (wheel.deltaY, viewport.getVerticalScrollBar());

        // Wheel deltas are positive towards the start, hence the minus signs. A purely vertical
        // notch moves the view sideways when Shift is held or when only the horizontal axis can
        // scroll.
        juce::Point<double> movement;
        if (mx != 0.0 && my != 0.0 && canScrollHorizontally && canScrollVertically)
            movement = { -mx, -my };
        else if (canScrollHorizontally && (mx != 0.0 || mods.isShiftDown() || ! canScrollVertically))
            movement = { mx != 0.0 ? -mx : -my, 0.0 };
        else if (canScrollVertically)
            movement = { 0.0, -my };

        const auto viewPosition = viewport.getViewPosition();
        // After an outside move, or with no glide running, the stored positions are stale and are
        // taken afresh from the view.
        const bool continuing = running && viewPosition == lastViewPosition;
        if (! continuing)
        {
            current = viewPosition.toDouble();
            target = current;
            lastViewPosition = viewPosition;
        }

        // A notch against the glide restarts that axis from where the view is now, so the
        // reversal is felt at once instead of first eating up the remaining distance.
        if ((target.x - current.x) * movement.x < 0.0)
            target.x = current.x;
        if ((target.y - current.y) * movement.y < 0.0)
            target.y = current.y;

        // Adding to the target rather than to current lets quick notches add up: two of 56 px from
        // the top aim at 112, however far the first has come.
        target = clampedToContent (target + movement);

        // Nowhere left to go. A notch during a glide is swallowed, so an outer area does not jump
        // as this one reaches its end; a fresh notch is passed on to it.
        if (rounded (target) == viewPosition)
        {
            stop();
            return continuing ? WheelOutcome::taken : WheelOutcome::passOn;
        }

        if (! running)
            start();

        return WheelOutcome::taken;
    }

    // Sets only the clock and the callback: current, target and lastViewPosition must already be
    // valid, as handleWheel leaves them.
    void SmoothScrollAnimator::start()
    {
        running = true;
        startTime = now();
        lastFrameTime.reset();

        // An attachment can still be here when the last glide stopped inside its own frame
        // callback; it is then used again.
        if (vblank == nullptr)
            vblank = std::make_unique<juce::VBlankAttachment> (&viewport, [this] { advanceFrame (now()); });
    }

    void SmoothScrollAnimator::stop()
    {
        running = false;

        // Releasing the attachment from inside its own callback would destroy the caller.
        if (! inFrameCallback)
            vblank.reset();
    }

    void SmoothScrollAnimator::advanceFrame (double t)
    {
        // A kept attachment goes on calling after such a stop, and those calls must do nothing.
        if (! running)
            return;

        const juce::ScopedValueSetter<bool> insideCallback (inFrameCallback, true);

        if (! viewportShowing())
        {
            stop();
            return;
        }

        // The first frame has no predecessor, so its step is the time since start.
        auto dt = lastFrameTime.has_value() ? t - *lastFrameTime : now() - startTime;
        lastFrameTime = t;

        if (viewport.getViewPosition() != lastViewPosition)
        {
            stop();
            return;
        }

        // The cap keeps a late frame from jumping: even after a long stall, one step covers at
        // most about 67% of the remaining distance.
        dt = juce::jlimit (0.0, longestFrame, dt);
        // The content or view may have changed size since the notch, leaving the old target out of
        // range.
        target = clampedToContent (target);

        // The share depends on elapsed time, so the glide lasts equally long at any refresh rate:
        // a 16.7 ms frame covers about 31% of what remains, two 8.3 ms frames together the same.
        const auto k = 1.0 - std::exp (-dt / easeTimeConstant);
        current += (target - current) * k;

        // An exponential ease never quite arrives, so within half a pixel on both axes it snaps to
        // the target. stop comes first, but the final position is still written below.
        if (std::abs (target.x - current.x) < 0.5 && std::abs (target.y - current.y) < 0.5)
        {
            current = target;
            stop();
        }

        if (viewport.getViewedComponent() != nullptr)
            viewport.setViewPosition (rounded (current));

        // Read back rather than assumed: if the viewport settled elsewhere, the next frame would
        // mistake the difference for an outside move.
        lastViewPosition = viewport.getViewPosition();
    }
}
