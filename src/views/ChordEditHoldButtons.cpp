/*
 * Turns mouse presses into held previews on two kinds of button. One starts a timer and leaves a
 * shorter press to be an ordinary click; the other starts at once. Each keeps a flag for a running
 * hold, set before the start callback and cleared before the end callback, so several paths may
 * end the same hold and only the first reports it.
 */
#include "ChordEditHoldButtons.h"
#include "ChordEditButtonFace.h"
#include "kit/widgets/TimeUntilDue.h"

using ChordEditButtonFace::enabledHere;

ContextualChordSuggestionButton::~ContextualChordSuggestionButton()
{
    stopTimer();
}

void ContextualChordSuggestionButton::mouseDown (const juce::MouseEvent& e)
{
    juce::TextButton::mouseDown (e);

    if (enabledHere (*this) && e.mods.isLeftButtonDown())
    {
        pressedAtMs = juce::Time::getMillisecondCounterHiRes();
        startTimer (holdDelayMs);
    }
}

void ContextualChordSuggestionButton::timerCallback()
{
    stopTimer();

    // A pointer dragged off the button has left the down state, so no audition starts; the timer
    // is already stopped and stays so for this press.
    if (getState() != juce::Button::buttonDown || auditioning)
        return;

    // The timer may fire early, and a press let go before the delay is a click.
    if (const auto left = varnik::timeUntilDueMs (pressedAtMs, holdDelayMs); left > 0)
        return startTimer (left);

    auditioning = true;

    if (onHoldStart != nullptr)
        onHoldStart();

    repaint();
}

void ContextualChordSuggestionButton::mouseUp (const juce::MouseEvent& e)
{
    stopTimer();

    // The press was an audition: the button's own release must not see it as a click.
    if (auditioning)
    {
        setState (juce::Button::buttonNormal);
        endAudition();
    }

    juce::TextButton::mouseUp (e);
}

void ContextualChordSuggestionButton::visibilityChanged()
{
    if (! isVisible())
        stopHold();

    juce::TextButton::visibilityChanged();
}

void ContextualChordSuggestionButton::stopHold()
{
    stopTimer();

    if (auditioning)
        endAudition();
}

void ContextualChordSuggestionButton::endAudition()
{
    auditioning = false;

    if (onHoldEnd != nullptr)
        onHoldEnd();

    repaint();
}

HoldToPreviewButton::~HoldToPreviewButton() = default;

void HoldToPreviewButton::mouseDown (const juce::MouseEvent& e)
{
    juce::TextButton::mouseDown (e);

    // A second mouse button pressed during a hold arrives as another mouseDown; the flag keeps it
    // from starting the preview twice.
    if (! enabledHere (*this) || pressing)
        return;

    pressing = true;

    if (onPressStart != nullptr)
        onPressStart();

    repaint();
}

void HoldToPreviewButton::mouseUp (const juce::MouseEvent& e)
{
    juce::TextButton::mouseUp (e);
    stopPreview();
}

void HoldToPreviewButton::enablementChanged()
{
    // JUCE also calls this when a parent's enablement changes, so the test has to include the
    // parents.
    if (! enabledHere (*this))
        stopPreview();

    repaint();
}

void HoldToPreviewButton::stopPreview()
{
    if (! pressing)
        return;

    pressing = false;

    if (onPressEnd != nullptr)
        onPressEnd();

    repaint();
}

juce::Font HoldToPreviewButton::chordFont()
{
    return juce::Font (26.0f, juce::Font::bold);
}
