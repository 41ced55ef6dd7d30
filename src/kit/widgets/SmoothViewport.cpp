/*
 * Routes wheel events through the animator and carries out its verdict, and ends a running glide
 * before the base class handles a key, a resize or a visibility change, so the two do not compete
 * for the view position.
 */
#include "SmoothViewport.h"

namespace varnik
{
    SmoothViewport::SmoothViewport()
        : juce::Viewport (juce::String())
        , animator_ (*this, [this] { return scrollPermissions; })
        , clickStopper_ (&animator_)
    {
        // True includes events of nested children, so presses on the content and scroll bars reach
        // the stopper.
        addMouseListener (&clickStopper_, true);
    }

    SmoothViewport::~SmoothViewport()
    {
        // The base class outlives clickStopper_, so the listener must be unregistered before that
        // member is destroyed.
        removeMouseListener (&clickStopper_);
        animator_.stop();
    }

    void SmoothViewport::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
    {
        switch (animator_.handleWheel (event, wheel))
        {
            case SmoothScrollAnimator::WheelOutcome::taken:           break;
            case SmoothScrollAnimator::WheelOutcome::defaultHandling: juce::Viewport::mouseWheelMove (event, wheel); break;
            // Calling Component's version skips the viewport's own scrolling and hands the event
            // to the parent.
            case SmoothScrollAnimator::WheelOutcome::passOn:          juce::Component::mouseWheelMove (event, wheel); break;
        }
    }

    void SmoothViewport::visibilityChanged()
    {
        animator_.stop();
        juce::Viewport::visibilityChanged();
    }

    bool SmoothViewport::keyPressed (const juce::KeyPress& key)
    {
        animator_.stop();
        return juce::Viewport::keyPressed (key);
    }

    void SmoothViewport::resized()
    {
        animator_.stop();
        juce::Viewport::resized();
    }
}
