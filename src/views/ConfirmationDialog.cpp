#include "ConfirmationDialog.h"

ConfirmationDialog::ConfirmationDialog() {}

void ConfirmationDialog::open (const juce::String& titleText, const juce::String& messageText, const juce::String&, std::function<void()> action)
{
    title = titleText;
    message = messageText;
    onConfirm = std::move (action);
    setVisible (true);
}

void ConfirmationDialog::paint (juce::Graphics& g) { PanelComponent::paint (g); }
void ConfirmationDialog::resized() {}
void ConfirmationDialog::applyThemeColours() {}
void ConfirmationDialog::buttonClicked (juce::Button*) {}
