/*
 * Shared painting helpers for dialogs: a dimmed backdrop, a card with header and footer bands,
 * text and a check box. They keep no state and read the theme's colours at each call, so a repaint
 * is enough to pick up a new palette. The order of calls matters: the backdrop goes under the
 * card, and strokeCardOutline() follows fillCard(), whose bands reach the card's edges and would
 * cover part of the outline.
 */
#include "DialogDrawing.h"

#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

namespace varnik::dialog
{
    namespace
    {
        constexpr float corner = 6.0f;

        // The target colour takes the alpha of the starting one, so mixing never changes opacity.
        juce::Colour mix (juce::Colour from, juce::Colour toward, float amount)
        {
            return from.interpolatedWith (toward.withAlpha (from.getFloatAlpha()), amount);
        }
    }

    juce::Colour accent()
    {
        return theme::detail::state().accent;
    }

    void dimBehind (juce::Graphics& g, juce::Rectangle<int> area)
    {
        const auto& palette = theme::palette();
        // A dark theme dims with its mantle colour at 85%, a light one with its text colour at
        // 42%.
        g.setColour (palette.dark ? palette.mantle.withAlpha (0.85f) : palette.text.withAlpha (0.42f));
        g.fillRect (area);
    }

    // Moves the edges half a pixel inwards: x = 100 with width 400 gives 100.5 to 499.5. Cards
    // smaller than a pixel collapse to zero rather than to a negative size.
    juce::Rectangle<float> insetCard (juce::Rectangle<int> card)
    {
        return { (float) card.getX() + 0.5f, (float) card.getY() + 0.5f,
                 juce::jmax ((float) card.getWidth() - 1.0f, 0.0f), juce::jmax ((float) card.getHeight() - 1.0f, 0.0f) };
    }

    // Paints the whole card in the base colour, then lays the bands over it, so a translucent
    // footer blends with the base.
    void fillCard (juce::Graphics& g, juce::Rectangle<int> card, const CardBands& bands)
    {
        const auto& palette = theme::palette();
        g.setColour (palette.base);
        g.fillRoundedRectangle (insetCard (card), corner);

        const auto c = card.toFloat();
        juce::Path header;
        // Only the outer corners of each band are rounded, the top two here and the bottom two for
        // the footer, so both follow the card's shape and meet the body in a straight edge.
        header.addRoundedRectangle (c.getX(), c.getY(), c.getWidth(), (float) bands.headerHeight, corner, corner, true, true, false, false);
        g.setColour (palette.mantle);
        g.fillPath (header);

        // Measured up from the bottom: a card at y = 50, 500 high with a footer of 40, puts the
        // footer's top and the separator at 510.
        const auto footerTop = c.getBottom() - (float) bands.footerHeight;
        juce::Path footer;
        footer.addRoundedRectangle (c.getX(), footerTop, c.getWidth(), (float) bands.footerHeight, corner, corner, false, false, true, true);
        g.setColour (palette.mantle.withAlpha (bands.footerAlpha));
        g.fillPath (footer);

        g.setColour (palette.surface2.withAlpha (bands.separatorAlpha));
        g.drawLine (c.getX() + bands.separatorInset, footerTop, c.getRight() - bands.separatorInset, footerTop, 1.0f);
    }

    void strokeCardOutline (juce::Graphics& g, juce::Rectangle<int> card)
    {
        g.setColour (theme::palette().overlay2);
        // The 2 px stroke is centred on the inset edge, so it reaches half a pixel outside the
        // card; a clip set exactly to the card would trim it.
        g.drawRoundedRectangle (insetCard (card), corner, 2.0f);
    }

    void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Font font, juce::Colour colour)
    {
        g.setColour (colour);
        g.setFont (font);
        // Text too long for the single line is squeezed horizontally first and then cut with an
        // ellipsis.
        g.drawFittedText (text, area, juce::Justification::centredLeft, 1);
    }

    // Wraps the text anew at each call. The area's width sets the line breaks, but its height does
    // not limit the text, so the caller must leave enough room.
    void drawParagraph (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Font font, juce::Colour colour, float lineSpacing)
    {
        juce::AttributedString attributed;
        attributed.setJustification (juce::Justification::topLeft);
        attributed.setLineSpacing (lineSpacing);
        attributed.append (text, font, colour);

        juce::TextLayout layout;
        layout.createLayout (attributed, (float) juce::jmax (area.getWidth(), 1));
        layout.draw (g, area.toFloat());
    }

    void drawCheckBox (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down, float captionHeight)
    {
        const auto& palette = theme::palette();
        const auto enabled = button.isEnabled();
        // Enabled buttons keep the colour as given; disabled ones have its alpha multiplied by the
        // factor.
        const auto fade = [enabled] (juce::Colour colour, float factor) { return enabled ? colour : colour.withMultipliedAlpha (factor); };

        // The box is centred in a slot of up to 20 px. In a button 24 high it starts at (2.5,
        // 4.5), and the caption starts at x = 24.
        const auto slot = juce::jmin (button.getWidth(), 20);
        const auto boxX = (float) ((slot - 16) / 2) + 0.5f;
        const auto boxY = (float) ((button.getHeight() - 16) / 2) + 0.5f;
        const juce::Rectangle<float> box (boxX, boxY, 15.0f, 15.0f);

        auto fill = palette.surface0;
        if (highlighted)
            fill = mix (fill, palette.text, 0.08f);
        // Separate from the highlight test, so a button both hovered and pressed gets the two
        // tints one after the other.
        if (down)
            fill = mix (fill, accent(), 0.14f);

        g.setColour (fade (fill, 0.5f));
        g.fillRoundedRectangle (box, 4.0f);
        g.setColour (fade (palette.overlay2, 0.5f));
        g.drawRoundedRectangle (box, 4.0f, 1.0f);

        if (button.getToggleState())
        {
            juce::Path tick;
            // The tick's points are offsets from the box's corner, so it moves with the box; a new
            // box size would need new offsets.
            tick.startNewSubPath (boxX + 3.0f, boxY + 7.5f);
            tick.lineTo (boxX + 6.5f, boxY + 11.8f);
            tick.lineTo (boxX + 12.4f, boxY + 3.2f);
            g.setColour (fade (palette.text, 0.5f));
            g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }

        const auto caption = fade (button.findColour (juce::ToggleButton::textColourId), 0.48f);
        drawLine (g, button.getButtonText(), { slot + 4, 0, juce::jmax (button.getWidth() - slot - 4, 0), button.getHeight() },
                  juce::Font (captionHeight, juce::Font::bold), caption);

        // The ring surrounds the whole button, caption included, and is pulled in by half a pixel
        // so that its stroke is not clipped.
        if (button.hasKeyboardFocus (true))
        {
            g.setColour (accent().withAlpha (0.72f));
            g.drawRoundedRectangle (button.getLocalBounds().toFloat().reduced (0.5f), 4.0f, 1.0f);
        }
    }
}
