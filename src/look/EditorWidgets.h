#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The "Auto-Advance" toggle of the sections area, painted by hand: a rounded chip with a
    round state mark left of its caption, in the colour roles of the current theme. A click
    flips the toggle before the owner's click callback sees it. Message thread.
*/
class AutoAdvanceButton : public juce::TextButton
{
public:
    AutoAdvanceButton();
    ~AutoAdvanceButton() override;

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoAdvanceButton)
};

/** The rotary knob of the arrangement and output rows. A popup-menu click (right button or
    control key) never moves it: it runs onRightClick, which the owner sets to open the knob's
    menu. Message thread.
*/
class ArrangementKnob : public juce::Slider
{
public:
    ArrangementKnob();
    ~ArrangementKnob() override;

    void mouseDown (const juce::MouseEvent&) override;

    std::function<void()> onRightClick;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrangementKnob)
};

/** The one-line hint at the right end of the status row. Whenever its text or width changes it
    keeps its base font, or drops to 11.5 px when the text would be more than about 1.43 times
    its inner width. Message thread.
*/
class DockTipLabel : public juce::Label
{
public:
    DockTipLabel();
    ~DockTipLabel() override;

    void resized() override;
    void textWasChanged() override;

    /** Chooses the base or the small font for the current text and width. */
    void fitText();

    /** The width that shows the current text whole in the base font, borders included; 0
        without text.
    */
    int wantedWidth() const;

    /** Runs after every change of the text, once the font is chosen; the owner lays out
        around the hint.
    */
    std::function<void()> onTextChanged;

private:
    const juce::Font baseFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DockTipLabel)
};
