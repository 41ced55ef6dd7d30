/*
 * Gives the editor's child controls their common setup and connects them to the editor as
 * listener. Each configure function begins with show, which makes the control visible and adds it
 * as a child, then sets text, range, tooltip and pointer shape. The two choice functions select
 * their starting item silently before adding the listener, so the setup itself is not taken for a
 * user's change.
 */
#include "CadrelleEditor.h"

#include "engine/MusicTheory.h"

namespace
{
    // Label::setFont repaints even for an equal font; the window assigns only real changes.
    void setFontIfChanged (juce::Label& label, const juce::Font& font)
    {
        if (label.getFont() != font)
            label.setFont (font);
    }
}

// addChildComponent leaves the visible flag as it is, so the flag is set first. The z-order of -1
// puts a newly added control in front of its siblings.
void CadrelleEditor::show (juce::Component& control)
{
    control.setVisible (true);
    addChildComponent (control, -1);
}

void CadrelleEditor::styleLabel (juce::Label& label, const juce::String& text, float height, juce::Font::FontStyleFlags style, juce::Justification justification)
{
    show (label);
    label.setText (text, juce::dontSendNotification);
    setFontIfChanged (label, juce::Font (height, style));
    label.setJustificationType (justification);
}

void CadrelleEditor::configureTextButton (juce::TextButton& button, const juce::String& caption, const juce::String& tooltip, ButtonClick click)
{
    show (button);
    button.setButtonText (caption);
    button.setClickingTogglesState (click == ButtonClick::toggles);
    button.setTooltip (tooltip);
    button.addListener (this);
    // With false the editor hears the mouse on the button itself but not on components nested in
    // it. The hover hints depend on this registration.
    button.addMouseListener (this, false);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void CadrelleEditor::configureLabel (juce::Label& label, const juce::String& text)
{
    show (label);
    label.setText (text, juce::dontSendNotification);
    setFontIfChanged (label, juce::Font (12.0f, juce::Font::plain));
}

void CadrelleEditor::configureCaptionLabel (juce::Label& label, const juce::String& text)
{
    styleLabel (label, text, 11.0f, juce::Font::bold, juce::Justification::centredRight);
}

// Item ids are the octave plus 5, because a JUCE combo box keeps id 0 for "nothing selected": -4
// becomes id 1, 0 becomes 5 and +4 becomes 9. An octave outside -4 to 4 matches no item and leaves
// the box blank.
void CadrelleEditor::configureOctaveChoice (juce::Label& label, juce::ComboBox& combo, const juce::String& text, int octave)
{
    styleLabel (label, text, 12.0f, juce::Font::plain, juce::Justification::centredLeft);
    show (combo);

    for (int value = -4; value <= 4; ++value)
        combo.addItem (value > 0 ? "+" + juce::String (value) : juce::String (value), value + 5);

    combo.setSelectedId (octave + 5, juce::dontSendNotification);
    combo.addListener (this);
}

void CadrelleEditor::configureVoicingChoice (juce::Label& label, juce::ComboBox& combo, const juce::String& text, int voicing)
{
    styleLabel (label, text, 12.0f, juce::Font::plain, juce::Justification::centredLeft);
    show (combo);

    int id = 1;
    for (const auto& name : MusicTheory::voicingNames())
    {
        if (name.isNotEmpty())
            combo.addItem (name, id);
        // The id advances for an empty name too, so it stays the list position plus 1. If the
        // second of three names is empty, the others get ids 1 and 3, and voicing 2 still selects
        // the third.
        ++id;
    }

    combo.setSelectedId (voicing + 1, juce::dontSendNotification);
    combo.addListener (this);
}

void CadrelleEditor::configureKnob (juce::Slider& knob, const juce::String& tooltip, double minimum, double maximum, std::function<juce::String (double)> textFunction)
{
    show (knob);
    knob.setLookAndFeel (&customLookAndFeel);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setTextBoxIsEditable (false);
    knob.setRange (minimum, maximum, 1.0);
    knob.setScrollWheelEnabled (true);
    knob.setTooltip (tooltip + "; right-click for quick choices");
    knob.textFromValueFunction = std::move (textFunction);
    knob.addListener (this);
    knob.addMouseListener (this, false);
    knob.setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void CadrelleEditor::configureOutputPill (juce::TextButton& pill, const juce::String& caption)
{
    show (pill);
    pill.setButtonText (caption);
    // A click does not flip the pill by itself; its toggle state has to be set from code.
    pill.setClickingTogglesState (false);
    pill.setTooltip ("Choose which arrangement layers this instance sends on MIDI channel 1");
    pill.setLookAndFeel (&outputPillLookAndFeel);
    pill.addListener (this);
    pill.addMouseListener (this, false);
    pill.setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void CadrelleEditor::configureScaleCombo (juce::ComboBox& combo)
{
    show (combo);
    combo.setTooltip ("Song key and scale. Sections follow it unless they have their own");
    combo.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    combo.addListener (this);
}
