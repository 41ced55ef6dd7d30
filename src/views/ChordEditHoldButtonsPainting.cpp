/*
 * Lays out and draws the idea button and the chord button. For the idea button, face() works out
 * rectangles and texts from the size, the role and the audition flag without drawing, and
 * paintButton then draws what it returned. Text colours are first made readable against the
 * background they will sit on and only then faded for a disabled button, so the fading does not
 * influence the choice of colour. The focus ring comes last, on top of everything else.
 */
#include "ChordEditButtonFace.h"
#include "ChordEditHoldButtons.h"

#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"
#include "kit/widgets/TextWidth.h"

// Both buttons paint every part themselves from the palette, so they look the same under any
// look-and-feel; a disabled button keeps its fill and halves the opacity of its texts.

namespace
{
    constexpr float holdButtonCornerSize = 4.0f;
    constexpr int inset = 8;
    constexpr int holdLabelWidth = 40, holdChordWidth = 118;
    constexpr int tagHeight = 17, tagPadding = 14, tagGap = 8;

    juce::Font tagFont() { return juce::Font (10.5f); }

    juce::Colour readable (juce::Colour colour, juce::Colour background)
    {
        return CadrelleUiColours::readableOn (colour, background, 4.5f, 1.0f);
    }

    const char* tagTextFor (int role)
    {
        // A null result means no tag at all; face() then gives it no width and leaves the whole
        // remaining space to the reason.
        switch (role)
        {
            case 1:  return "Best fit";
            case 2:  return "Current";
            case 3:  return "Outside key";
            default: return nullptr;
        }
    }

    juce::Colour tagColourFor (int role)
    {
        switch (role)
        {
            case 1:  return CadrelleUiColours::colorStatusSuccess();
            case 2:  return CadrelleUiColours::colorAccentText();
            default: return varnik::theme::palette().subtext0;
        }
    }

    void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Font font,
                   juce::Colour colour, juce::Justification justification)
    {
        g.setFont (font);
        g.setColour (colour);
        g.drawFittedText (text, area, justification, 1);
    }
}

//==============================================================================
ContextualChordSuggestionButton::Face ContextualChordSuggestionButton::face() const
{
    const auto width = getWidth(), height = getHeight();
    const auto content = juce::jmax (width - 2 * inset, 0);
    // Space is handed out from left to right, so the reason runs short first. At width 300 the
    // content is 284: label 40, chord 118, rest 126. At width 100 it is 84: label 40, chord 44,
    // rest 0, so neither tag nor reason gets room.
    const auto labelW = juce::jmin (content, holdLabelWidth);
    const auto chordW = juce::jmin (content - labelW, holdChordWidth);
    auto rest = content - labelW - chordW;

    Face face;
    face.label = { inset, 0, labelW, height };
    face.chord = { inset + labelW, 0, chordW, height };

    const auto* tag = auditioning ? nullptr : tagTextFor (role);
    const auto tagW = tag == nullptr ? 0 : juce::roundToInt (varnik::textWidth (tagFont(), tag)) + tagPadding;
    // With 126 px left and a tag text 46 px wide, the tag and its slot are 60 px, leaving 126 - 60
    // - 8 = 58 for the reason.
    const auto slotW = juce::jmin (rest, tagW);

    // Without a slot to sit in, the tag would cover the texts; it is left out like them.
    if (slotW > 0)
    {
        const auto slotX = inset + content - slotW;
        // The tag keeps its full width and is centred on the slot: a 60 px tag in a 40 px slot
        // starts 10 px left of it.
        face.tag = { slotX + (slotW - tagW) / 2, (height - tagHeight) / 2, tagW, tagHeight };
        face.tagText = tag;
        face.reasonBold = false;
        rest -= slotW;
        // The gap takes no more than what is left, so the reason's width cannot go below zero.
        rest -= juce::jmin (rest, tagGap);
    }

    face.reason = { inset + labelW + chordW, 0, rest, height };
    face.reasonText = auditioning ? juce::String ("Playing in context") : reason;
    return face;
}

void ContextualChordSuggestionButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& palette = varnik::theme::palette();
    const auto success = CadrelleUiColours::colorStatusSuccess();
    const auto toggled = getToggleState();
    const auto width = getWidth(), height = getHeight();

    // The order is the priority: an audition outranks the toggle state, which outranks pressing,
    // which outranks hovering. A toggled button therefore looks the same while pressed.
    const auto fill = auditioning ? success.withAlpha ((juce::uint8) 0x29)
                    : toggled     ? palette.surface1
                    : down        ? palette.surface2
                    : highlighted ? palette.surface1
                                  : juce::Colours::transparentBlack;
    // The fill can be translucent or absent, so the readable colours are worked out against the
    // fill laid over the mantle, or against the fill alone when the mantle is transparent.
    const auto background = palette.mantle.isTransparent() ? fill : palette.mantle.overlaidWith (fill);

    const auto raisedChord = ! auditioning && (toggled || (highlighted && ! down));
    const auto opacity = ChordEditButtonFace::enabledHere (*this) ? 1.0f : 0.5f;
    const auto ink = [opacity] (juce::Colour colour) { return ChordEditButtonFace::withOpacity (colour, opacity); };

    if (! fill.isTransparent())
    {
        // The fill leaves the top and bottom pixel rows free. At height 30 it covers y from 1 to
        // 29, and the separator below takes the row at 29.
        g.setColour (fill);
        g.fillRoundedRectangle (juce::Rectangle<float> (0.0f, 1.0f, (float) juce::jmax (width, 0), (float) juce::jmax (height - 2, 0)), holdButtonCornerSize);
    }

    if (width > 0)
    {
        // The separator does not go through ink, so it keeps its strength on a disabled button.
        g.setColour (palette.surface2.withAlpha ((juce::uint8) 0x4C));
        g.fillRect (0, height - 1, width, 1);
    }

    const auto f = face();
    const auto left = juce::Justification::centredLeft;
    drawLine (g, label, f.label, juce::Font (11.0f), ink (readable (palette.subtext0, background)), left);
    drawLine (g, chordSymbol, f.chord, juce::Font (14.0f, juce::Font::bold),
              ink (readable (raisedChord ? varnik::theme::roles::textOnRaised() : palette.text, background)), left);

    if (f.tagText.isNotEmpty())
    {
        const auto tagColour = tagColourFor (role);
        auto tagBackground = background;

        // The outside-key tag is text alone; the others sit on a tint of their colour.
        if (role != 3)
        {
            // The tint is drawn over the button's fill, so the tag's text is checked against both
            // layers together.
            const auto tint = tagColour.withAlpha ((juce::uint8) 0x29);
            tagBackground = background.overlaidWith (tint);
            g.setColour (tint);
            g.fillRoundedRectangle (f.tag.toFloat(), holdButtonCornerSize);
        }

        drawLine (g, f.tagText, f.tag, tagFont(), ink (readable (tagColour, tagBackground)), juce::Justification::centred);
    }

    drawLine (g, f.reasonText, f.reason, juce::Font (12.0f, f.reasonBold ? juce::Font::bold : juce::Font::plain),
              ink (readable (auditioning ? success : palette.subtext1, background)), left);

    ChordEditButtonFace::drawFocusRing (g, *this, holdButtonCornerSize);
}

//==============================================================================
void HoldToPreviewButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto& palette = varnik::theme::palette();
    auto fill = pressing ? CadrelleUiColours::colorStatusSuccess().withAlpha ((juce::uint8) 0x2E) : palette.surface1;

    // Giving the text colour the fill's own alpha makes the 8% blend shift the colour without
    // changing the opacity.
    if (highlighted && ! pressing)
        fill = fill.interpolatedWith (palette.text.withAlpha (fill.getAlpha()), 0.08f);

    g.setColour (fill);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), holdButtonCornerSize);

    // Readability is judged against previewChipFill, not the local fill, which is translucent
    // while pressed. Check that function as well when changing the fill here.
    const auto textColour = readable (pressing ? palette.text : varnik::theme::roles::textOnRaised(),
                                CadrelleUiColours::previewChipFill (pressing, highlighted));
    const auto opacity = ChordEditButtonFace::enabledHere (*this) ? 1.0f : 0.5f;
    drawLine (g, chordText, { 12, 0, juce::jmax (getWidth() - 24, 0), juce::jmax (getHeight(), 0) }, chordFont(),
              ChordEditButtonFace::withOpacity (textColour, opacity), juce::Justification::centred);

    ChordEditButtonFace::drawFocusRing (g, *this, 3.0f);
}
