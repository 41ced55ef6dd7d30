/*
 * Exercises the editor's custom widgets without a window: painting is called directly on a canvas,
 * mouse presses are built by hand, and label fitting is observed through the font the label
 * reports. Because nothing goes through the message loop, each effect is visible as soon as the
 * call returns. State carries over within a test, such as the toggle state, the callback counters
 * and the label's size, so the order of its steps matters.
 */
#include "LookPixels.h"
#include "look/CadrelleUiColours.h"
#include "look/EditorWidgets.h"
#include "kit/theme/ThemeTestSupport.h"

namespace
{
    // Hover and press come from the arguments, while the toggle and enabled states are read from
    // the button, so set those before calling.
    LookCanvas paintAutoAdvance (AutoAdvanceButton& button, bool highlighted = false, bool down = false)
    {
        LookCanvas canvas (button.getWidth(), button.getHeight(), pal().base);
        juce::Graphics g (canvas.image);
        button.paintButton (g, highlighted, down);
        return canvas;
    }

    juce::MouseEvent pressAt (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        // The press position and time equal the current ones, with one click and no drag, so the
        // event reads as a fresh press.
        return { source, position, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, position, now, 1, false };
    }
}

TEST (AutoAdvanceButton, PaintsItsStateFillMarkAndOutline)
{
    const ScopedTheme latte (ScopedTheme::selectionOf ("catppuccin-latte"));
    AutoAdvanceButton button;
    button.setSize (110, 24);

    // Off: a ring mark (its centre shows the fill), the plain fill.
    const auto off = paintAutoAdvance (button);
    // This one resting set supplies both expectations below: stateFill for the plain drawing and
    // hoverFill for the hovered one.
    const auto offColours = CadrelleUiColours::autoAdvanceColours (false, false, false, pal().mauve);
    EXPECT_TRUE (coloursNear (off.at (5, 12), offColours.stateFill));
    EXPECT_TRUE (coloursNear (off.at (14, 12), offColours.stateFill)) << "the off mark is only a ring";

    const auto hovered = paintAutoAdvance (button, true);
    EXPECT_TRUE (coloursNear (hovered.at (5, 12), offColours.hoverFill));

    // On: a filled dot in mauve.
    button.setToggleState (true, juce::dontSendNotification);
    const auto on = paintAutoAdvance (button);
    EXPECT_TRUE (coloursNear (on.at (14, 12), pal().mauve));
    EXPECT_TRUE (coloursNear (on.at (5, 12), CadrelleUiColours::autoAdvanceColours (true, false, false, pal().mauve).stateFill));
}

TEST (AutoAdvanceButton, DisabledDimsFillButNotMark)
{
    const ScopedTheme mocha (ScopedTheme::selectionOf ("catppuccin-mocha"));
    // Declared before the button so that the button is destroyed first; addAndMakeVisible does not
    // take ownership.
    juce::Component parent;
    AutoAdvanceButton button;
    parent.addAndMakeVisible (button);
    button.setSize (110, 24);
    button.setToggleState (true, juce::dontSendNotification);
    // Disabling the parent makes the child's isEnabled() false although its own flag stays set, so
    // the dimming must follow the inherited state.
    parent.setEnabled (false);

    const auto canvas = paintAutoAdvance (button);
    const auto colours = CadrelleUiColours::autoAdvanceColours (true, false, false, pal().mauve);
    EXPECT_TRUE (coloursNear (canvas.at (5, 12), canvas.seen (colours.stateFill.withMultipliedAlpha (0.48f))));
    EXPECT_TRUE (coloursNear (canvas.at (14, 12), pal().mauve)) << "the mark is not dimmed";
}

TEST (ArrangementKnob, PopupMenuClicksOpenTheMenuAndNeverMoveTheKnob)
{
    ArrangementKnob knob;
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setRange (0.0, 8.0, 1.0);
    knob.setValue (4.0, juce::dontSendNotification);
    knob.setBounds (0, 0, 80, 80);

    int menus = 0, gestures = 0;
    knob.onRightClick = [&menus] { ++menus; };
    knob.onDragStart = [&gestures] { ++gestures; };

    for (auto mods : { juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                       juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier) })
    {
        // The press lands away from the knob's centre and the value starts mid-range at 4, so a
        // jump either way would show.
        knob.mouseDown (pressAt (knob, { 10.0f, 70.0f }, mods));
        EXPECT_EQ (knob.getValue(), 4.0);
    }

    EXPECT_EQ (menus, 2);
    EXPECT_EQ (gestures, 0);

    knob.onRightClick = nullptr;
    knob.mouseDown (pressAt (knob, { 10.0f, 70.0f }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (gestures, 0) << "an empty callback still keeps the slider out";

    // The counter is still 0 here, so the 1 expected next comes from this press alone and shows
    // that ordinary dragging still works.
    knob.mouseDown (pressAt (knob, { 40.0f, 40.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (gestures, 1) << "a plain press starts a drag";
}

TEST (DockTipLabel, FallsBackToTheSmallFontOnlyForLongHints)
{
    DockTipLabel tip;
    const auto base = tip.getFont();
    // The widths below are worked out for a 15 px font, so a different base height must stop the
    // test here.
    ASSERT_EQ (base.getHeight(), 15.0f);

    tip.setSize (110, 20); // inner width 100: up to about 142 px of text keeps the base font
    const auto fitting = juce::String ("Add chord at end");
    // The limit is the inner width divided by 0.7: (110 - 10) / 0.7 = 142.9 px.
    ASSERT_LE (base.getStringWidthFloat (fitting), 100.0f / 0.7f);

    tip.setText (fitting, juce::dontSendNotification);
    EXPECT_EQ (tip.getFont(), base);

    tip.setText ("Drag Body MIDI clip | Right-click: copy or save", juce::dontSendNotification);
    EXPECT_EQ (tip.getFont().getHeight(), 11.5f);

    // The text is unchanged, so resizing alone has to trigger the refit.
    tip.setSize (400, 20);
    EXPECT_EQ (tip.getFont(), base) << "a wider label refits";

    // 10 px minus the 10 px of border leaves an inner width of 0.
    tip.setSize (10, 20);
    EXPECT_EQ (tip.getFont(), base) << "no inner width: nothing is measured";

    tip.setSize (110, 20);
    tip.setText ({}, juce::dontSendNotification);
    EXPECT_EQ (tip.getFont(), base);
}
