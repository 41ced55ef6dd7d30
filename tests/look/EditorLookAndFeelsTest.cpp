/*
 * Draws buttons, combo boxes, knobs and labels through the look-and-feel classes onto small
 * canvases and compares chosen pixels with colours worked out from the palette. A ScopedTheme is
 * set up before anything is drawn, because the expectations read the current palette. The looks
 * are called directly with the control as an argument and are not installed on it, so colours set
 * on the control itself are what the drawing has to pick up. Translucent colours are blended over
 * the backdrop before comparing, since the canvas is opaque.
 */
#include "LookPixels.h"
#include "look/CadrelleUiColours.h"
#include "look/CustomLookAndFeel.h"
#include "look/EditorColourIds.h"
#include "look/OutputPillLookAndFeel.h"
#include "look/RoleTabLookAndFeel.h"
#include "kit/widgets/KeyboardNavigationFocus.h"
#include "kit/theme/ThemeTestSupport.h"

#include <cmath>

namespace
{
    // Mixes a fraction k of the text colour into c. The text colour first takes c's alpha, so the
    // mix changes the shade but not the opacity: with k 0.16, a channel of 100 moves to 116 when
    // the text has 200.
    juce::Colour towardText (juce::Colour c, float k) { return c.interpolatedWith (pal().text.withAlpha (c.getAlpha()), k); }

    // An empty initialiser leaves all three flags false, which the tests use for a button at rest.
    struct ButtonState
    {
        bool on, down, highlighted;
    };

    LookCanvas drawButton (juce::LookAndFeel& look, juce::Button& button, ButtonState state, juce::Colour background)
    {
        LookCanvas canvas (button.getWidth(), button.getHeight(), background);
        juce::Graphics g (canvas.image);
        // The toggle state stays on the button between calls, so it is set for each drawing;
        // otherwise an earlier "on" case would leak into the next.
        button.setToggleState (state.on, juce::dontSendNotification);
        // JUCE takes highlighted before down, the reverse of the field order in ButtonState.
        look.drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId), state.highlighted, state.down);
        return canvas;
    }

    /** An 80 x 24 button with colours no palette has, so every pixel tells where it came from. */
    struct AccentButton : juce::TextButton
    {
        AccentButton() : juce::TextButton ("x")
        {
            // At this size (40, 12) is the middle of the button, well away from its outline, and
            // is where the fill is read.
            setSize (80, 24);
            setColour (juce::TextButton::buttonColourId, juce::Colour (0xff204060));
            setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff603080));
            setColour (roleTabAccentColourId, juce::Colour (0xffe0a020));
            setColour (pillAccentColourId, juce::Colour (0xff20c0e0));
        }
    };

    /** The number of separate marks met walking round the knob's tick ring. */
    int countTicks (const LookCanvas& canvas, juce::Point<float> centre, float radius, float start, float end)
    {
        int runs = 0;
        bool inside = false;

        // The walk starts and ends 0.05 rad outside the range, about 2 px at radius 44.5, so that
        // the end ticks are entered and left like the others. A step of 0.002 rad moves about 0.09
        // px there, too little to jump over a tick.
        for (auto angle = start - 0.05f; angle <= end + 0.05f; angle += 0.002f)
        {
            // Angles run clockwise from straight up, as JUCE's rotary angles do, hence sine for x
            // and a subtracted cosine for y.
            const auto x = juce::roundToInt (centre.x + radius * std::sin (angle));
            const auto y = juce::roundToInt (centre.y - radius * std::cos (angle));
            const auto marked = ! coloursNear (canvas.at (x, y), canvas.backdrop, 20);
            // Counts only the change from unmarked to marked, so a tick that covers many samples
            // adds one.
            runs += marked && ! inside ? 1 : 0;
            inside = marked;
        }

        return runs;
    }
}

TEST (EditorLookAndFeels, ButtonBodiesFillByState)
{
    const ScopedTheme latte (ScopedTheme::selectionOf ("catppuccin-latte"));
    AccentButton button;
    const auto normal = button.findColour (juce::TextButton::buttonColourId);
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    const auto backdrop = pal().base;

    CustomLookAndFeel custom;
    RoleTabLookAndFeel tab;
    OutputPillLookAndFeel pill;

    struct Case
    {
        const char* what;
        juce::LookAndFeel& look;
        ButtonState state;
        juce::Colour fill;
    };

    // The combined states fix the precedence. Pressing a hovered custom button gives 16 % toward
    // text, not 8 % plus 16 %; hovering leaves a selected tab at its on colour; and pressing a
    // selected tab shows surface2, while a pressed pill shades its on colour.
    const Case cases[] = {
        { "custom", custom, { false, false, false }, normal },
        { "custom hovered", custom, { false, false, true }, towardText (normal, 0.08f) },
        { "custom pressed", custom, { false, true, true }, towardText (normal, 0.16f) },
        { "custom on", custom, { true, false, false }, onColour },
        { "tab on and pressed", tab, { true, true, false }, pal().surface2 },
        { "tab on", tab, { true, false, true }, onColour },
        { "tab hovered", tab, { false, false, true }, pal().surface1 },
        { "tab pressed", tab, { false, true, false }, towardText (pal().surface1, 0.16f) },
        { "pill on and pressed", pill, { true, true, false }, towardText (onColour, 0.16f) },
        { "pill hovered", pill, { false, false, true }, pal().surface1 },
        { "pill off", pill, { false, false, false }, normal },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (coloursNear (drawButton (c.look, button, c.state, backdrop).at (40, 12), c.fill)) << c.what;
}

TEST (EditorLookAndFeels, DisabledButtonsScaleTheirAlphas)
{
    const ScopedTheme latte (ScopedTheme::selectionOf ("catppuccin-latte"));
    AccentButton button;
    button.setEnabled (false);
    const auto normal = button.findColour (juce::TextButton::buttonColourId);
    // Nothing is drawn on this canvas; it just supplies the backdrop for seen().
    const LookCanvas reference (1, 1, pal().base);

    CustomLookAndFeel custom;
    RoleTabLookAndFeel tab;
    OutputPillLookAndFeel pill;

    // At alpha 0.48 a fill channel of 32 over a backdrop of 240 shows as about 0.48 x 32 + 0.52 x
    // 240 = 140.
    EXPECT_TRUE (coloursNear (drawButton (custom, button, {}, pal().base).at (40, 12), reference.seen (normal.withMultipliedAlpha (0.48f))));
    EXPECT_TRUE (coloursNear (drawButton (tab, button, {}, pal().base).at (40, 12), reference.seen (normal.withMultipliedAlpha (0.52f))));
    EXPECT_TRUE (coloursNear (drawButton (pill, button, {}, pal().base).at (40, 12), reference.seen (normal.withMultipliedAlpha (0.48f))));

    // A disabled button's outline in a light theme: its faded fill shaded toward text, at 34 %.
    const auto fill = normal.withMultipliedAlpha (0.48f);
    // towardText keeps the faded alpha, so the outline ends at about 0.48 x 0.34 = 0.16 opacity.
    const auto outline = towardText (fill, 0.26f).withMultipliedAlpha (0.34f);
    const auto canvas = drawButton (custom, button, {}, pal().base);
    // The stroke at x 0.5 covers column 0 wholly, and half of it lies outside the fill.
    const auto edge = reference.seen (fill.withMultipliedAlpha (0.5f)).overlaidWith (outline);
    EXPECT_TRUE (coloursNear (canvas.at (0, 12), edge, 6));
}

TEST (EditorLookAndFeels, SelectedVoiceTabShowsItsAccentBar)
{
    const ScopedTheme mocha (ScopedTheme::selectionOf ("catppuccin-mocha"));
    AccentButton button;
    RoleTabLookAndFeel tab;

    const auto on = drawButton (tab, button, { true, true, false }, pal().base);
    EXPECT_TRUE (coloursNear (on.at (2, 12), button.findColour (roleTabAccentColourId)));
    EXPECT_TRUE (coloursNear (on.at (40, 12), pal().surface2)) << "pressed wins over on";

    const auto off = drawButton (tab, button, { false, false, false }, pal().base);
    // In a negative check the wide tolerance is the stricter choice: some channel must differ from
    // the accent by more than 40.
    EXPECT_FALSE (coloursNear (off.at (2, 12), button.findColour (roleTabAccentColourId), 40));
}

TEST (EditorLookAndFeels, FocusRingNeedsKeyboardNavigation)
{
    const ScopedTheme mocha (ScopedTheme::selectionOf ("catppuccin-mocha"));
    AccentButton button;
    CustomLookAndFeel custom;

    // Navigating but unfocused: the same pixels as without navigation.
    auto& navigating = varnik::KeyboardNavigationFocus::active();
    const auto before = drawButton (custom, button, {}, pal().base);
    navigating = true;
    const auto after = drawButton (custom, button, {}, pal().base);
    // The flag is shared by the whole process, so it is put back before the check; left on, it
    // could change what later tests draw.
    navigating = false;
    EXPECT_EQ (before.at (0, 12), after.at (0, 12));
}

TEST (EditorLookAndFeels, ComboBoxBodyAndArrowFollowTheBox)
{
    const ScopedTheme latte (ScopedTheme::selectionOf ("catppuccin-latte"));
    CustomLookAndFeel custom;
    juce::ComboBox box;
    box.setColour (juce::ComboBox::backgroundColourId, pal().surface0);
    box.setColour (juce::ComboBox::arrowColourId, pal().mauve.withAlpha ((juce::uint8) 0xd9));

    EXPECT_EQ (CustomLookAndFeel::comboBoxFill (box, false), pal().surface0);
    // The flag lifts the fill to surface2 on an enabled box; the disabled case below shows that it
    // has no effect there.
    EXPECT_EQ (CustomLookAndFeel::comboBoxFill (box, true), pal().surface2);
    box.setEnabled (false);
    EXPECT_EQ (CustomLookAndFeel::comboBoxFill (box, true), pal().surface0) << "a disabled box keeps its own colour";
    box.setEnabled (true);

    const auto draw = [&] (int width, int height)
    {
        LookCanvas canvas (width, height, pal().base);
        juce::Graphics g (canvas.image);
        // The four zeros are JUCE's arrow button rectangle, so the arrow has to be placed from the
        // width and height alone.
        custom.drawComboBox (g, width, height, false, 0, 0, 0, 0, box);
        return canvas;
    };

    // 10 px wide: the arrow zone is the whole box, its apex under the centre.
    const auto narrow = draw (10, 24);
    const auto arrow = CadrelleUiColours::readableOn (pal().mauve, pal().surface0, 3.0f, 0.9f);
    EXPECT_TRUE (coloursNear (narrow.at (5, 15), pal().surface0.overlaidWith (arrow), 30));

    const auto wide = draw (120, 24);
    EXPECT_TRUE (coloursNear (wide.at (20, 12), pal().surface0)) << "no arrow outside the right 20 px";
    // x 110 is the middle of the right-hand 20 px zone of a 120 px box, matching x 5 in the narrow
    // one.
    EXPECT_FALSE (coloursNear (wide.at (110, 15), pal().surface0, 20));

    box.setEnabled (false);
    const auto disabled = draw (120, 24);
    EXPECT_TRUE (coloursNear (disabled.at (20, 12), disabled.seen (pal().surface0.withMultipliedAlpha (0.48f))));
}

TEST (EditorLookAndFeels, KnobTicksFollowTheSliderSteps)
{
    const ScopedTheme mocha (ScopedTheme::selectionOf ("catppuccin-mocha"));
    CustomLookAndFeel custom;
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setColour (juce::Slider::thumbColourId, juce::Colour (0xffff3030));
    const auto params = knob.getRotaryParameters();

    struct Case
    {
        double minimum, maximum, interval, value;
        int ticks;
    };

    // A stepped range needs (maximum - minimum) / interval + 1 ticks: 1 / 0.25 + 1 = 5 and 6 / 1 +
    // 1 = 7. An interval of 0 means a continuous slider, which is expected to show 5.
    for (const auto& c : { Case { 0.0, 1.0, 0.25, 0.5, 5 }, Case { -2.0, 4.0, 1.0, 1.0, 7 }, Case { 0.0, 1.0, 0.0, 0.5, 5 } })
    {
        // The range comes first because setValue clamps and snaps to the range in force.
        knob.setRange (c.minimum, c.maximum, c.interval);
        knob.setValue (c.value, juce::dontSendNotification);

        LookCanvas canvas (200, 100, pal().base);
        juce::Graphics g (canvas.image);
        custom.drawRotarySlider (g, 0, 0, 200, 100, (float) knob.valueToProportionOfLength (c.value),
                                 params.startAngleRadians, params.endAngleRadians, knob);

        // Knob bounds (65, 10, 125, 80): radius 40, line 8, ticks from 41.76 outward.
        const juce::Point<float> centre (127.5f, 50.0f);
        // Radius 44.5 lies outside the 41.76 where the ticks begin, so the ring crosses the ticks
        // and not the knob's arc.
        EXPECT_EQ (countTicks (canvas, centre, 44.5f, params.startAngleRadians, params.endAngleRadians), c.ticks)
            << c.minimum << ".." << c.maximum << " by " << c.interval;

        // Each value sits in the middle of its range: the lit tick points straight up.
        EXPECT_TRUE (coloursNear (canvas.at (127, 3), juce::Colour (0xffff3030), 40));
    }
}

TEST (EditorLookAndFeels, KnobsTooNarrowForTheReadoutDrawPlain)
{
    const ScopedTheme mocha (ScopedTheme::selectionOf ("catppuccin-mocha"));
    CustomLookAndFeel custom;
    juce::LookAndFeel_V4 plain;
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setRange (0.0, 4.0, 1.0);
    knob.setValue (2.0);
    const auto params = knob.getRotaryParameters();

    // The same knob serves both looks and has neither installed, so findColour on it gives both
    // drawings the same colours.
    const auto draw = [&] (juce::LookAndFeel_V4& look, int width)
    {
        LookCanvas canvas (width, 60, pal().base);
        juce::Graphics g (canvas.image);
        look.drawRotarySlider (g, 0, 0, width, 60, 0.5f, params.startAngleRadians, params.endAngleRadians, knob);
        return canvas;
    };

    const auto narrow = draw (custom, 55);
    const auto reference = draw (plain, 55);
    // Sampling every third pixel each way compares 20 x 19 = 380 points, and the first difference
    // ends the test.
    for (int y = 0; y < 60; y += 3)
        for (int x = 0; x < 55; x += 3)
            ASSERT_EQ (narrow.at (x, y), reference.at (x, y)) << x << "," << y;

    // One more pixel: the readout appears in the left 55 px (text "2" right-aligned at x < 50).
    const auto wide = draw (custom, 56);
    bool readout = false;
    for (int y = 32; y < 52; ++y)
        for (int x = 30; x < 50; ++x)
            readout = readout || ! coloursNear (wide.at (x, y), pal().base, 20);
    EXPECT_TRUE (readout);
}

TEST (EditorLookAndFeels, LabelsWithABackgroundStayFilledWhenDisabled)
{
    const ScopedTheme mocha (ScopedTheme::selectionOf ("catppuccin-mocha"));
    CustomLookAndFeel custom;
    juce::Label label ({}, {});
    label.setSize (60, 20);
    label.setColour (juce::Label::backgroundColourId, pal().surface1);
    label.setColour (juce::Label::outlineColourId, pal().overlay2);
    label.setEnabled (false);

    LookCanvas canvas (60, 20, pal().base);
    juce::Graphics g (canvas.image);
    custom.drawLabel (g, label);
    // The label has no text, so its centre shows the fill alone, which must be undimmed surface1.
    EXPECT_TRUE (coloursNear (canvas.at (30, 10), pal().surface1));
}

TEST (EditorLookAndFeels, ApplyPaletteFollowsTheTheme)
{
    // Built before the theme is chosen, so the Latte colours below can only come from the
    // applyPalette call.
    CustomLookAndFeel custom;
    {
        const ScopedTheme latte (ScopedTheme::selectionOf ("catppuccin-latte"));
        custom.applyPalette();
        // Alpha 254 looks solid but makes isOpaque() false, which JUCE consults when it decides
        // whether a menu window is opaque.
        EXPECT_EQ (custom.findColour (juce::PopupMenu::backgroundColourId), pal().mantle.withAlpha ((juce::uint8) 254));
        EXPECT_EQ (custom.findColour (juce::Label::textColourId), pal().text);
        EXPECT_EQ (custom.findColour (juce::ComboBox::focusedOutlineColourId), juce::Colour (0xff7287fd));
    }
}
