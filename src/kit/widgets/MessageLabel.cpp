/*
 * Lays out and paints a label's message through one cached MessageFit: paint, currentFit and
 * showsWholeText share the same text, font and bordered area, so what is reported as fitting is
 * what gets drawn.
 */
#include "MessageLabel.h"

#include <cmath>

namespace varnik
{
    int oneLineWidth (const juce::Label& label, const juce::Font& font)
    {
        // Without this return an empty label would still ask for the width of its border.
        if (label.getText().isEmpty())
            return 0;

        // By the glyphs' advances, as a label lays its text out.
        return (int) std::ceil (font.getStringWidthFloat (label.getText())) + label.getBorderSize().getLeftAndRight();
    }

    MessageLabel::MessageLabel (float smallestFontHeightToUse) : smallestFontHeight (smallestFontHeightToUse)
    {
    }

    MessageLabel::~MessageLabel() = default;

    juce::Rectangle<float> MessageLabel::textArea() const
    {
        return getBorderSize().subtractedFrom (getLocalBounds()).toFloat();
    }

    const MessageFit& MessageLabel::currentFit() const
    {
        return fit.of (getText(), getFont(), smallestFontHeight, textArea());
    }

    bool MessageLabel::showsWholeText() const
    {
        return currentFit().whole;
    }

    void MessageLabel::paint (juce::Graphics& g)
    {
        // Disabled state only halves the alpha here; it is no part of the layout's key, so
        // toggling it repaints without a new layout.
        const auto colour = findColour (juce::Label::textColourId).withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f);
        currentFit().draw (g, textArea(), getJustificationType(), colour);
    }
}
