#pragma once

#include "kit/widgets/PopupMenuPlacement.h"
#include "kit/theme/RoundedShapes.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's own look: rounded buttons, text editors, combo boxes and labels whose fills and
    outlines follow their state, a keyboard focus ring only while the user navigates with Tab,
    and rotary knobs with step ticks and a value readout left of the knob. Every colour comes
    from the widget's colour ids, the current palette or a colour role; nothing is kept between
    paints. The editor sets it on itself, so children without a look of their own draw through
    it. Message thread.
*/
class CustomLookAndFeel : public varnik::PopupMenuPlacement::LookAndFeel<varnik::theme::RoundedShapes<juce::LookAndFeel_V4>>
{
public:
    CustomLookAndFeel();
    ~CustomLookAndFeel() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool buttonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position,
                           float startAngle, float endAngle, juce::Slider&) override;

    /** Takes the current theme: the standard colours, then this look's own few ids. */
    void applyPalette();

    /** The body colour of a combo box: pressed or open, hovered, or its own background. */
    static juce::Colour comboBoxFill (juce::ComboBox& box, bool buttonDown);

private:
    void drawLabelText (juce::Graphics&, juce::Label&, juce::Colour colour);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel)
};
