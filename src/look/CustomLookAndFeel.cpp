/*
 * Paints buttons, text fields, combo boxes, labels and rotary sliders from the current palette,
 * calling JUCE's own drawing for some parts. Colours arrive by two routes: applyPalette stores a
 * set by colour id, which the drawing methods read back with findColour, and others come from the
 * palette during painting. The stored ones are copies, so applyPalette has to run again after an
 * appearance change, or old and new colours mix. drawComboBox and drawLabel share comboBoxFill, so
 * text is fitted to the body painted beneath it.
 */
#include "CustomLookAndFeel.h"

#include "CadrelleUiColours.h"
#include "EditorLookPainting.h"
#include "kit/theme/StandardColours.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

#include <cmath>

namespace
{
    using EditorLookPainting::frameArea;
    using EditorLookPainting::lavenderRole;
    using EditorLookPainting::towardText;

    const varnik::theme::Palette& pal() { return varnik::theme::palette(); }

    // Popup and text editor backgrounds use alpha 254 as "rounded"; they still paint opaque.
    juce::Colour opaqueIfNearly (juce::Colour colour)
    {
        return colour.getAlpha() == 254 ? colour.withAlpha ((juce::uint8) 255) : colour;
    }

    void strokeFrame (juce::Graphics& g, int width, int height, juce::Colour colour, float thickness)
    {
        g.setColour (colour);
        g.drawRoundedRectangle (frameArea (width, height), 4.0f, thickness);
    }

    void fillFrame (juce::Graphics& g, int width, int height, juce::Colour colour)
    {
        g.setColour (colour);
        g.fillRoundedRectangle (frameArea (width, height), 4.0f);
    }

    int roundHalfAway (double value) { return (int) std::round (value); }
}

CustomLookAndFeel::CustomLookAndFeel()
{
    applyPalette();
}

CustomLookAndFeel::~CustomLookAndFeel() = default;

void CustomLookAndFeel::applyPalette()
{
    // Comes first, so that the calls below win wherever both set the same colour id.
    varnik::theme::applyStandardColours (*this);

    const auto& p = pal();
    setColour (juce::Label::textColourId, p.text);
    setColour (juce::ComboBox::outlineColourId, p.overlay2);
    setColour (juce::ComboBox::focusedOutlineColourId, lavenderRole());
    setColour (juce::TextEditor::focusedOutlineColourId, lavenderRole());
    setColour (juce::ScrollBar::thumbColourId, p.overlay2);
    // The rounded popup drawing keys on this alpha.
    setColour (juce::PopupMenu::backgroundColourId, p.mantle.withAlpha ((juce::uint8) 254));
    setColour (juce::PopupMenu::textColourId, p.text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, p.surface1);
}

// Pressed or open beats hover, and a disabled box ignores all three. isMouseOver asks about
// children too, because the label lies over the box and would otherwise hide the mouse from it.
juce::Colour CustomLookAndFeel::comboBoxFill (juce::ComboBox& box, bool buttonDown)
{
    if (box.isEnabled() && (buttonDown || box.isPopupActive()))
        return pal().surface2;

    if (box.isEnabled() && box.isMouseOver (true))
        return pal().surface1;

    return box.findColour (juce::ComboBox::backgroundColourId);
}

void CustomLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                              bool highlighted, bool down)
{
    const auto on = button.getToggleState();
    const auto enabled = button.isEnabled();
    auto base = on ? button.findColour (juce::TextButton::buttonOnColourId) : backgroundColour;

    if (down)
        base = towardText (base, 0.16f);
    else if (highlighted)
        base = towardText (base, 0.08f);

    const auto fill = enabled ? base : base.withMultipliedAlpha (0.48f);
    const auto body = EditorLookPainting::buttonBody (button);
    g.setColour (fill);
    g.fillPath (body);

    juce::Colour outline;

    // An on button keeps its plain on colour as outline, so the edge holds still while the fill
    // moves with hover and press. In the dark branch brighter works on base, then takes fill's
    // alpha, which already holds the 0.48 dimming.
    if (on)
        outline = button.findColour (juce::TextButton::buttonOnColourId);
    else if (pal().dark)
        outline = base.brighter (0.35f).withAlpha (fill.getAlpha());
    else
        outline = towardText (fill, 0.26f);

    g.setColour (outline.withMultipliedAlpha (enabled ? 0.7f : 0.34f));
    g.strokePath (body, juce::PathStrokeType (on ? 1.4f : 1.0f));

    // Last, so that the fill and outline cannot cover the ring.
    EditorLookPainting::drawFocusRing (g, button, body);
}

void CustomLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const auto colour = opaqueIfNearly (editor.findColour (juce::TextEditor::backgroundColourId));
    fillFrame (g, width, height, editor.isEnabled() ? colour : colour.withMultipliedAlpha (0.48f));
}

void CustomLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Real focus, not only keyboard navigation: a field being typed into must show where.
    const auto focused = editor.hasKeyboardFocus (true);
    const auto background = opaqueIfNearly (editor.findColour (juce::TextEditor::backgroundColourId));
    // The focus colour is fitted to 3.0 against the field's own background; the unfocused outline
    // is used as it was set.
    auto colour = focused ? varnik::theme::ink (lavenderRole(), background, 3.0f)
                          : editor.findColour (juce::TextEditor::outlineColourId);

    if (! editor.isEnabled())
        colour = colour.withMultipliedAlpha (0.42f);

    strokeFrame (g, width, height, colour, focused ? 1.5f : 1.0f);
}

void CustomLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool buttonDown, int, int, int, int,
                                      juce::ComboBox& box)
{
    const auto enabled = box.isEnabled();
    const auto fill = comboBoxFill (box, buttonDown);
    fillFrame (g, width, height, enabled ? fill : fill.withMultipliedAlpha (0.48f));

    const auto ring = EditorLookPainting::showsFocusRing (box);
    const auto outline = ring ? lavenderRole() : box.findColour (juce::ComboBox::outlineColourId);
    strokeFrame (g, width, height, enabled ? outline : outline.withMultipliedAlpha (0.42f), ring ? 2.0f : 1.0f);

    // The arrow is centred in a zone at the right edge, 20 wide or the whole width of a narrower
    // box; the rectangle passed in is ignored. For 100 by 30 the zone starts at 80, 7 and is 16
    // high, which puts the centre at 90, 15.
    const auto zoneWidth = juce::jmin (width, 20);
    const auto zoneX = width - zoneWidth;
    const auto zoneY = height / 4;
    const auto zoneHeight = height - 2 * (height / 4);
    const auto cx = (float) (zoneX + zoneWidth / 2);
    const auto cy = (float) (zoneY + zoneHeight / 2);

    juce::Path arrow;
    arrow.startNewSubPath (cx - 4.0f, cy - 2.0f);
    arrow.lineTo (cx, cy + 4.0f);
    arrow.lineTo (cx + 4.0f, cy - 2.0f);

    // The colour's own alpha is dropped first, so the strength is 0.9 when enabled and 0x33, or
    // 20%, when not, whatever was set.
    const auto arrowColour = box.findColour (juce::ComboBox::arrowColourId).withAlpha (1.0f);
    g.setColour (enabled ? CadrelleUiColours::readableOn (arrowColour, fill, 3.0f, 0.9f)
                         : arrowColour.withAlpha ((juce::uint8) 0x33));
    g.strokePath (arrow, juce::PathStrokeType (2.0f));
}

void CustomLookAndFeel::drawLabelText (juce::Graphics& g, juce::Label& label, juce::Colour colour)
{
    const auto font = getLabelFont (label);
    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());

    g.setColour (colour);
    g.setFont (font);
    // Allows as many lines as fit whole, but at least one: an area 40 high with a font height of
    // 15 gets two.
    g.drawFittedText (label.getText(), area, label.getJustificationType(),
                      juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())),
                      label.getMinimumHorizontalScale());
}

void CustomLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto background = label.findColour (juce::Label::backgroundColourId);
    const auto outline = label.findColour (juce::Label::outlineColourId);
    const auto textAlpha = label.isEnabled() ? 1.0f : 0.5f;
    const auto editing = label.isBeingEdited();

    if (background.isTransparent() && outline.isTransparent())
    {
        // A ComboBox shows its text in a child Label, so that text is painted here and not in
        // drawComboBox. While the box has its plain background, or the text is being edited, the
        // stock drawing below handles it.
        if (auto* box = dynamic_cast<juce::ComboBox*> (label.getParentComponent()))
        {
            // A hovered, pressed or open box changes its body under the text: keep the text readable.
            const auto fill = comboBoxFill (*box, box->isMouseButtonDown (true));

            if (! editing && fill != box->findColour (juce::ComboBox::backgroundColourId))
            {
                const auto text = varnik::theme::ink (label.findColour (juce::Label::textColourId), fill, 4.5f);
                drawLabelText (g, label, text.withMultipliedAlpha (textAlpha));
                return;
            }
        }

        juce::LookAndFeel_V2::drawLabel (g, label);
        return;
    }

    g.setColour (background);
    g.fillRoundedRectangle (label.getLocalBounds().toFloat(), 4.0f);

    // During editing the label's text editor shows the text, and drawing it here as well would
    // double it.
    if (! editing)
        drawLabelText (g, label, label.findColour (juce::Label::textColourId).withMultipliedAlpha (textAlpha));

    strokeFrame (g, label.getWidth(), label.getHeight(), outline.withMultipliedAlpha (editing ? 1.0f : textAlpha), 1.0f);
}

void CustomLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                          float startAngle, float endAngle, juce::Slider& slider)
{
    // Narrower than this leaves no room for the readout: a plain knob.
    if (width < 56 || height <= 0)
    {
        juce::LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, position, startAngle, endAngle, slider);
        return;
    }

    // The left 55 pixels are kept for the readout, and the stock knob gets the rest.
    juce::LookAndFeel_V4::drawRotarySlider (g, x + 55, y, width - 55, height, position, startAngle, endAngle, slider);

    const auto interval = slider.getInterval();
    const auto minimum = slider.getMinimum(), maximum = slider.getMaximum();
    const auto stepped = interval > 0.0 && maximum > minimum;
    // A range of 0 to 10 in steps of 2 gives 5 intervals and 6 ticks; a continuous slider gets 5.
    // There are at least 2, since the angle below divides by ticks - 1.
    const auto ticks = stepped ? juce::jmax (1, roundHalfAway ((maximum - minimum) / interval)) + 1 : 5;
    // A stepped slider marks the tick of its value, a continuous one the tick nearest its
    // position: 0.5 gives tick 2 of 0 to 4. The limit keeps the index on an existing tick.
    const auto active = juce::jlimit (0, ticks - 1, interval > 0.0 ? roundHalfAway ((slider.getValue() - minimum) / interval)
                                                                    : roundHalfAway (position * (ticks - 1)));

    // Follows the geometry LookAndFeel_V4 uses for its arc, inset by 10 on each side of the knob's
    // area, so 75 is 55 plus 20. Change the knob's offset and these numbers must change with it.
    const juce::Rectangle<float> bounds ((float) (x + 65), (float) (y + 10), (float) juce::jmax (0, width - 75),
                                         (float) juce::jmax (0, height - 20));
    const auto radius = juce::jmin (bounds.getWidth(), bounds.getHeight()) / 2.0f;
    const auto lineWidth = juce::jmin (8.0f, radius / 2.0f);
    // Starts the ticks just outside the arc: a radius of 40 gives a line width of 8 and a tick
    // radius of 41.76.
    const auto tickRadius = radius - lineWidth / 2.0f + 0.72f * lineWidth;
    const auto centre = bounds.getCentre();
    const auto thumb = slider.findColour (juce::Slider::thumbColourId);

    for (int i = 0; i < ticks; ++i)
    {
        const auto angle = startAngle + (float) i / (float) (ticks - 1) * (endAngle - startAngle);
        const auto isActive = i == active;
        const auto length = isActive ? 6.5f : 4.5f;
        // Slider angles run clockwise from the top while y grows downward, hence sine for x and
        // negative cosine for y.
        const juce::Point<float> direction (std::sin (angle), -std::cos (angle));

        g.setColour (isActive ? thumb : pal().subtext0.withAlpha ((juce::uint8) 0xb8));
        g.drawLine ({ centre + direction * tickRadius, centre + direction * (tickRadius + length) }, isActive ? 2.0f : 1.25f);
    }

    const auto readout = varnik::theme::ink (thumb, pal().surface0, 4.5f);
    g.setColour (slider.isEnabled() ? readout : readout.withMultipliedAlpha (0.45f));
    g.setFont (juce::Font (14.0f));
    // The text column is 50 wide and right-aligned, which leaves 5 pixels before the knob's area.
    // Its top sits at 54% of the height: 43 for a height of 80.
    g.drawFittedText (slider.getTextFromValue (slider.getValue()),
                      juce::Rectangle<int> (x, y + roundHalfAway (0.54 * height), 50, 20),
                      juce::Justification::centredRight, 1);
}
