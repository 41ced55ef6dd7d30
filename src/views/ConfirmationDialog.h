#pragma once

#include "PanelComponent.h"
#include "kit/widgets/MessageFit.h"

#include <functional>

/** The editor's one yes/no question for actions that replace or destroy something. The action
    of the latest opening runs only when the user confirms; the owner hears of every close.
    Message thread.
*/
class ConfirmationDialog : public PanelComponent
                         , private juce::Button::Listener
{
public:
    ConfirmationDialog();

    /** Shows the question with its own action; an action still pending from an earlier opening
        is dropped unrun. Takes the keyboard focus, so no key reaches a field behind it.
    */
    void open (const juce::String& titleText, const juce::String& messageText, const juce::String& confirmCaption, std::function<void()> action);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyThemeColours();

    /** How the question shows above the buttons: whole on up to three lines, unless it names
        something longer than that holds.
    */
    const varnik::MessageFit& messageFit() const;

    std::function<void()> onClosed;
    juce::String message;
    std::function<void()> onConfirm;
    juce::TextButton confirmButton { "Confirm" };
    juce::TextButton cancelButton { "Cancel" };

private:
    void buttonClicked (juce::Button* button) override;

    mutable varnik::MessageFitCache fit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmationDialog)
};
