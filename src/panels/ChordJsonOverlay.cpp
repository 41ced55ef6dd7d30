/*
 * Carries text between the owner, the edit box and the clipboard, with readText deciding what is
 * accepted. Pasting fills the box and nothing more; applying reads the box afresh, hands the
 * result to a callback and then hides the panel. A fault leaves the panel open, writes the label
 * and reddens the outline, which a timer restores while the message stays.
 */
#include "ChordJsonOverlay.h"

#include "kit/theme/ThemeState.h"
#include "platform/SystemClipboard.h"

namespace
{
    constexpr int outlineFaultMs = 500;

    // The text change handler compares the label with this string to tell the note from other
    // messages, so the note must be set from this constant.
    const juce::String onlyTheStartShows { "Too long to edit; only its start shows. APPLY reads it all." };
    const juce::String editTooLong { "Too long to edit; the paste button takes a long preset whole." };

    void focusIfShowing (juce::Component& component)
    {
        // JUCE asserts when a component that is not on screen asks for the focus.
        if (component.isShowing())
            component.grabKeyboardFocus();
    }
}

ChordJsonOverlay::ChordJsonOverlay()
{
    jsonEditor.setMultiLine (true, true);
    jsonEditor.setReturnKeyStartsNewLine (true);
    jsonEditor.setScrollbarsShown (true);
    jsonEditor.setCaretVisible (true);
    jsonEditor.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 13.0f, juce::Font::plain));

    pasteButton.setEdgeIndent (2);
    pasteButton.setTooltip ("Paste recognized Cadrelle JSON from clipboard");

    for (auto* button : std::initializer_list<juce::Button*> { &pasteButton, &applyButton, &closeButton })
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);

    pasteHintLabel.setText ("Paste from clipboard", juce::dontSendNotification);
    pasteHintLabel.setJustificationType (juce::Justification::centred);
    pasteHintLabel.setFont (juce::Font (12.0f, juce::Font::plain));

    errorLabel.setFont (juce::Font (14.0f, juce::Font::bold));

    for (auto* child : std::initializer_list<juce::Component*> { &jsonEditor, &applyButton, &closeButton, &pasteButton, &errorLabel })
        addAndMakeVisible (child);

    // Added hidden: it appears while the mouse is over the paste button.
    addChildComponent (pasteHintLabel);

    applyButton.onClick = [this] { apply(); };
    closeButton.onClick = [this] { close(); };
    jsonEditor.onEscapeKey = [this] { close(); };
    pasteButton.onClick = [this] { paste(); };
    pasteButton.onStateChange = [this] { updatePasteHint(); };
    jsonEditor.onEditRefused = [this] { showError (jsonEditor.showsStartOnly() ? onlyTheStartShows : editTooLong); };

    // The note on a long text follows the box: it goes once all of the text is replaced, and
    // comes back with an undo to the start or a long text pasted over all.
    jsonEditor.onTextChange = [this]
    {
        // Other messages are left alone, so the fault from a refused APPLY can still be read while
        // the user corrects the text.
        if (jsonEditor.showsStartOnly())
            errorLabel.setText (onlyTheStartShows, juce::dontSendNotification);
        else if (errorLabel.getText() == onlyTheStartShows)
            errorLabel.setText ({}, juce::dontSendNotification);
    };

    // This also gives the paste button its icon, so it has to run before the panel is first shown.
    applyThemeColours();
}

ChordJsonOverlay::~ChordJsonOverlay() = default;

void ChordJsonOverlay::showText (const juce::String& text)
{
    putInTheBox (text);
    // Must come before the focus call, which does nothing while the panel is hidden.
    setVisible (true);
    focusIfShowing (jsonEditor);
    toFront (true);
}

void ChordJsonOverlay::apply()
{
    // Asks for the whole text, as the box may be showing no more than its start.
    const auto reading = readText (jsonEditor.wholeText());

    switch (reading.shape)
    {
        case Reading::Shape::refused:
            showError (reading.error);
            // Leaves without hiding, so the user keeps the text and can correct it.
            return;

        case Reading::Shape::preset:
            if (onApplyPreset != nullptr)
                onApplyPreset (reading.preset);
            break;

        case Reading::Shape::palette:
            if (onApplyPalette != nullptr)
                onApplyPalette (reading.palette);
            break;
    }

    // The owner has reported the outcome already, so the status shows as the panel goes.
    hideAndReport();
}

void ChordJsonOverlay::paste()
{
    const auto text = varnik::platform::getTextFromClipboard();

    // Checked before the box is touched, so an unrecognized clipboard leaves the user's text as it
    // was. The reading itself is dropped, since APPLY makes its own.
    if (readText (text).shape == Reading::Shape::refused)
    {
        showError ("Clipboard JSON is not recognized by Cadrelle.");
        focusIfShowing (jsonEditor);
        return;
    }

    // Ends the red of an earlier fault at once; a reset still pending just sets the same colour
    // again.
    jsonEditor.setColour (juce::TextEditor::outlineColourId, varnik::theme::palette().surface2);
    putInTheBox (text);
    focusIfShowing (jsonEditor);
    resized();
    repaint();
}

void ChordJsonOverlay::putInTheBox (const juce::String& text)
{
    // False means that the box shows the start alone. A text shown in full clears whatever message
    // stood before.
    const auto whole = jsonEditor.showText (text);
    errorLabel.setText (whole ? juce::String() : onlyTheStartShows, juce::dontSendNotification);
}

void ChordJsonOverlay::close()
{
    hideAndReport();
}

void ChordJsonOverlay::hideAndReport()
{
    // Hidden first, so onClosed finds the panel already gone from view.
    setVisible (false);

    if (onClosed != nullptr)
        onClosed();
}

void ChordJsonOverlay::showError (const juce::String& message)
{
    errorLabel.setText (message, juce::dontSendNotification);
    jsonEditor.setColour (juce::TextEditor::outlineColourId, varnik::theme::palette().red);
    outlineReset.scheduleAfter (outlineFaultMs);
}

void ChordJsonOverlay::updatePasteHint()
{
    const auto over = pasteButton.isMouseOver();
    pasteHintLabel.setVisible (over);

    // Lifts the hint over the error label, whose right end it overlaps; false leaves the keyboard
    // focus where it is.
    if (over)
        pasteHintLabel.toFront (false);
}

//==============================================================================
void ChordJsonOverlay::OutlineReset::scheduleAfter (int milliseconds)
{
    schedule.add (juce::Time::getMillisecondCounter(), milliseconds);

    // A running timer is left alone, as a restart would delay the earlier reset: with faults at 0
    // and 300 ms it would first fire at 800 instead of 500.
    if (! isTimerRunning())
        startTimer (milliseconds);
}

void ChordJsonOverlay::OutlineReset::timerCallback()
{
    const auto now = juce::Time::getMillisecondCounter();

    // Each fault has its own reset: a second fault 300 ms after the first is cleared by the
    // first's, 200 ms later, and its own comes after that.
    if (schedule.takeDue (now))
    {
        owner.jsonEditor.setColour (juce::TextEditor::outlineColourId, varnik::theme::palette().surface2);
        owner.repaint();
    }

    // The timer is set anew for the next pending reset: in the case above, 300 ms after the one at
    // 500.
    if (const auto next = schedule.timeToNext (now))
        startTimer (*next);
    else
        stopTimer();
}
