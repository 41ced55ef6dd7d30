/*
 * Implements three small controls that adjust stock JUCE behaviour. The toggle paints itself in
 * layers, from fill and outline through focus ring to mark and caption. The knob filters mouse
 * presses before the slider sees them. The hint label refits its font on each resize and text
 * change, measuring against a font saved at construction so that an earlier shrink does not
 * influence the next choice.
 */
#include "EditorWidgets.h"

#include "CadrelleUiColours.h"
#include "EditorLookPainting.h"
#include "kit/theme/ThemeState.h"
#include "kit/widgets/MessageLabel.h"

AutoAdvanceButton::AutoAdvanceButton() : juce::TextButton ("Auto-Advance")
{
    setClickingTogglesState (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

AutoAdvanceButton::~AutoAdvanceButton() = default;

void AutoAdvanceButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& p = varnik::theme::palette();
    const auto on = getToggleState();
    const auto enabled = isEnabled();
    const auto colours = CadrelleUiColours::autoAdvanceColours (on, highlighted, down, p.mauve);
    const auto r = EditorLookPainting::frameArea (getWidth(), getHeight());

    g.setColour (enabled ? colours.stateFill : colours.stateFill.withMultipliedAlpha (0.48f));
    g.fillRoundedRectangle (r, 4.0f);

    g.setColour (on ? p.mauve.withAlpha ((juce::uint8) 0xbd) : p.overlay2.withAlpha ((juce::uint8) 0xb2));
    g.drawRoundedRectangle (r, 4.0f, on ? 1.1f : 1.0f);

    if (EditorLookPainting::showsFocusRing (*this))
    {
        g.setColour (EditorLookPainting::lavenderRole());
        g.drawRoundedRectangle (r, 4.0f, 2.0f);
    }

    EditorLookPainting::drawSwitchMark (g, r, on, colours.mark);

    // The caption starts clear of the state mark, which ends at x = 18. At width 120, inner is 104
    // and indent 14, so the text gets x = 22 and width 90. At width 20, inner and indent are both
    // 4 and the text width is 0, not negative.
    const auto height = getHeight();
    const auto inner = juce::jmax (getWidth() - 16, 0);
    const auto indent = juce::jmin (inner, 14);
    g.setFont (juce::Font (juce::jmin ((float) height * 0.58f, 14.0f)).boldened());
    g.setColour (enabled ? colours.text : colours.text.withMultipliedAlpha (0.45f));
    g.drawFittedText (getButtonText(), { 8 + indent, 0, inner - indent, juce::jmax (height, 0) },
                      juce::Justification::centred, 1);
}

ArrangementKnob::ArrangementKnob() = default;

ArrangementKnob::~ArrangementKnob() = default;

void ArrangementKnob::mouseDown (const juce::MouseEvent& event)
{
    // The menu click must not reach the slider: no value change, no drag, no gesture. A control
    // click counts as a menu click on every platform, not only where JUCE says so.
    if (event.mods.isPopupMenu() || event.mods.isCtrlDown())
    {
        // The click is swallowed even when no callback is set.
        if (onRightClick)
            onRightClick();

        return;
    }

    juce::Slider::mouseDown (event);
}

// The saved font is the label's default; a font set later from outside is replaced at the next
// fit.
DockTipLabel::DockTipLabel() : baseFont (getFont())
{
}

DockTipLabel::~DockTipLabel() = default;

void DockTipLabel::resized()
{
    juce::Label::resized();
    fitText();
}

void DockTipLabel::textWasChanged()
{
    fitText();

    if (onTextChanged != nullptr)
        onTextChanged();
}

// Measured in the base font, not the current one, so a shrunken hint still asks for its full
// width.
int DockTipLabel::wantedWidth() const
{
    return varnik::oneLineWidth (*this, baseFont);
}

void DockTipLabel::fitText()
{
    const auto insets = getBorderSize();
    const auto inner = getWidth() - insets.getLeft() - insets.getRight();
    auto wanted = baseFont;

    // With 70 px inside, text wider than 100 px in the base font gets the small one. A label
    // without inner width keeps the base font.
    if (inner > 0 && (float) inner / 0.7f < baseFont.getStringWidthFloat (getText()))
        wanted = baseFont.withHeight (11.5f);

    if (wanted != getFont())
        setFont (wanted);
}
