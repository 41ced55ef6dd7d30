#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnik::dialog
{
    /** The drawing the kit's modal cards share (welcome, contact support): the dimmed editor
        behind them, the card with its header and footer bands and its outline, and their check
        box. Colours come from the current theme. Message thread.
    */

    /** Dims the area: mantle at 0.85 on a dark palette, text at 0.42 on a light one. */
    void dimBehind (juce::Graphics& g, juce::Rectangle<int> area);

    /** The card inset by half a pixel, never negative. */
    juce::Rectangle<float> insetCard (juce::Rectangle<int> card);

    struct CardBands
    {
        int headerHeight = 0;
        int footerHeight = 0;
        float footerAlpha = 0.72f;
        float separatorAlpha = 0.38f;
        float separatorInset = 1.0f; // how far the footer's top line stays from the card's sides
    };

    /** Fills the card with base, its header band with mantle and its footer band with mantle at
        the band's alpha, and draws the footer's top line in surface2.
    */
    void fillCard (juce::Graphics& g, juce::Rectangle<int> card, const CardBands& bands);

    /** The card's outline: overlay2, corner 6, thickness 2. */
    void strokeCardOutline (juce::Graphics& g, juce::Rectangle<int> card);

    /** One line of text fitted in the area, left-aligned and vertically centred. */
    void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Font font, juce::Colour colour);

    /** A wrapped paragraph laid out from its top-left corner. */
    void drawParagraph (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Font font, juce::Colour colour, float lineSpacing = 0.0f);

    /** The check box of both cards: a 15 x 15 box in a slot of up to 20 pixels, a tick when on,
        the caption right of it in the button's text colour and a focus ring in the accent. A
        disabled button draws box, tick and caption faded.
    */
    void drawCheckBox (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down, float captionHeight);

    /** The accent of the current theme. */
    juce::Colour accent();

    /** The look of both cards' switches: drawCheckBox with its caption height. */
    class CheckBoxLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        explicit CheckBoxLookAndFeel (float captionHeightToUse) : captionHeight (captionHeightToUse) {}

        void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override
        {
            drawCheckBox (g, button, highlighted, down, captionHeight);
        }

    private:
        const float captionHeight;
    };
}
