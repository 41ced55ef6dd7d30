/*
 * Asks one question at a time and runs the stored action only if the confirm button answers it.
 * The same dialog is reused: open replaces the texts and the action, and buttonClicked disarms and
 * hides it before anything else runs. The owner can follow each answer through onClosed.
 */
#include "ConfirmationDialog.h"

#include "DialogButtonRow.h"
#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeState.h"

namespace
{
    // Shared by measuring and drawing, so the text is fitted to the very box it is drawn in. A
    // width of 400 leaves 350 for the message; below 50 the box is empty, never negative.
    juce::Rectangle<float> messageArea (int width)
    {
        return { 25.0f, 64.0f, (float) juce::jmax (width - 50, 0), 56.0f };
    }
}

ConfirmationDialog::ConfirmationDialog()
{
    title = "Confirm";

    for (auto* button : { &confirmButton, &cancelButton })
    {
        addAndMakeVisible (*button);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button->addListener (this);
    }

    // The dialog holds the focus itself, not a button: Return must not answer the question.
    setWantsKeyboardFocus (true);
    applyThemeColours();
}

void ConfirmationDialog::open (const juce::String& titleText, const juce::String& messageText, const juce::String& confirmCaption,
                               std::function<void()> action)
{
    title = titleText;
    repaint();
    message = messageText;

    if (confirmButton.getButtonText() != confirmCaption)
        confirmButton.setButtonText (confirmCaption);

    // The earlier question's action goes before the new one is armed, so it can never run.
    onConfirm = nullptr;
    onConfirm = std::move (action);

    // Shown before the focus is asked for, since JUCE gives keyboard focus only to a showing
    // component.
    setVisible (true);
    toFront (false);
    grabKeyboardFocus();
}

const varnik::MessageFit& ConfirmationDialog::messageFit() const
{
    // Asked for with the current message and width on every paint, so neither open nor resized has
    // to refresh it.
    return fit.of (message, juce::Font (15.0f), 11.0f, messageArea (getWidth()));
}

void ConfirmationDialog::paint (juce::Graphics& g)
{
    PanelComponent::paint (g);
    messageFit().draw (g, messageArea (getWidth()), juce::Justification::centredLeft, varnik::theme::palette().subtext1);
}

void ConfirmationDialog::resized()
{
    DialogButtonRow::layout (*this, confirmButton, 120, cancelButton);
}

// The buttons keep the colours set here, so this must run again after a palette change; the
// message reads the palette at each paint.
void ConfirmationDialog::applyThemeColours()
{
    const auto& palette = varnik::theme::palette();
    const auto confirmFill = palette.red.withAlpha ((juce::uint8) 0x5C);

    confirmButton.setColour (juce::TextButton::buttonColourId, confirmFill);
    confirmButton.setColour (juce::TextButton::textColourOffId,
                             CadrelleUiColours::buttonLabel (palette.text, confirmFill, { palette.mantle, palette.base }, 1.0f));
    cancelButton.setColour (juce::TextButton::buttonColourId, palette.surface0);
    cancelButton.setColour (juce::TextButton::textColourOffId, CadrelleUiColours::colorButtonText());
}

void ConfirmationDialog::buttonClicked (juce::Button* button)
{
    // Taken out first: the action may open the next question, which arms its own.
    auto action = std::move (onConfirm);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    onConfirm = nullptr;
    // Hidden before the action runs; hiding afterwards would also close a question the action had
    // just opened.
    setVisible (false);

    if (button == &confirmButton && action != nullptr)
        action();

    // Runs after either button, and after the action, so the action must leave the dialog alive.
    if (onClosed != nullptr)
        onClosed();
}
