/*
 * Paints a card whose text rows come from a constant table, between a header band and a closing
 * tip, and places one button in the header. Each row's colour is looked up while painting, so a
 * new theme needs no more than a repaint. Widths follow the component, but heights and positions
 * are fixed pixels from the top: the tip ends at 312 + 36 = 348, and a shorter card cuts it off.
 */
#include "ArrangementHelpComponent.h"

#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

namespace
{
    struct RoutingLine
    {
        const char* text;
        // A function, not a colour: a stored colour would stay as it was when the table was built,
        // while paint calls this for the theme in force.
        juce::Colour (*colour)();
        float fontHeight;
        bool bold;
        int x, y, height;
    };

    // The ground passed here must be the colour paint fills the card with; a change to one needs
    // the same change to the other.
    juce::Colour inked (juce::Colour colour) { return varnik::theme::ink (colour, varnik::theme::palette().mantle, 4.5f); }

    juce::Colour textColour() { return varnik::theme::palette().text; }
    juce::Colour detailColour() { return varnik::theme::palette().subtext1; }
    juce::Colour noteColour() { return varnik::theme::palette().subtext0; }
    juce::Colour bassColour() { return inked (CadrelleUiColours::colorVoiceBass()); }
    juce::Colour bodyColour() { return inked (CadrelleUiColours::colorVoiceBody()); }
    juce::Colour shimmerColour() { return inked (varnik::theme::palette().mauve); }

    // Each line in a row of its own, 25 from the right edge, cut with an ellipsis when the card is
    // too narrow.
    const RoutingLine routingLines[] {
        { "Channel 1 follows Output.", textColour, 14.0f, false, 25, 65, 22 },
        { "Channel 2: Bass", bassColour, 16.0f, true, 25, 87, 24 },
        { "+Oct adds a lower octave; +5th adds a fifth.", detailColour, 13.0f, false, 40, 111, 20 },
        { "Route to your bass instrument.", noteColour, 12.0f, false, 40, 129, 20 },
        { "Channel 3: Body", bodyColour, 16.0f, true, 25, 151, 24 },
        { "Set Voicing, Root, 5th and Shimmer.", detailColour, 13.0f, false, 40, 175, 20 },
        { "Shimmer keeps written color tones in Body.", noteColour, 12.0f, false, 40, 193, 20 },
        { "Channel 4: Shimmer", shimmerColour, 16.0f, true, 25, 215, 24 },
        { "Top: one note. Color: written extensions.", detailColour, 13.0f, false, 40, 239, 20 },
        { "Halo: color tones plus a chord tone.", noteColour, 12.0f, false, 40, 257, 20 },
        { "No extensions? Color is silent; Halo uses Top.", noteColour, 11.0f, false, 40, 275, 20 },
    };
}

ArrangementHelpComponent::ArrangementHelpComponent()
{
    closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    closeButton.onClick = [this]
    {
        // Tested at the click, so the owner may set or clear onClose at any time after
        // construction.
        if (onClose != nullptr)
            onClose();
    };

    addAndMakeVisible (closeButton);
}

ArrangementHelpComponent::~ArrangementHelpComponent() = default;

void ArrangementHelpComponent::resized()
{
    // 105 is the button's width of 80 plus the right margin of 25 that the text rows keep too.
    closeButton.setBounds (getWidth() - 105, 14, 80, 28);
}

void ArrangementHelpComponent::paint (juce::Graphics& g)
{
    const auto& palette = varnik::theme::palette();
    const auto w = getWidth();
    // The jmax calls keep an unsized component from giving a negative rectangle: a width of 0
    // yields 0, not -1.
    const juce::Rectangle<float> card (0.5f, 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (getHeight() - 1, 0));

    g.setColour (palette.mantle);
    g.fillRoundedRectangle (card, 6.0f);

    juce::Path header;
    header.addRoundedRectangle (0.0f, 0.0f, (float) w, 55.0f, 6.0f, 6.0f, true, true, false, false);
    g.setColour (palette.base);
    g.fillPath (header);

    g.setColour (palette.text);
    g.setFont (juce::Font (24.0f, juce::Font::bold));
    g.drawText ("MIDI routing", 25, 0, w - 50, 55, juce::Justification::centredLeft, true);

    // The outline follows the header fill, which starts at 0 and would otherwise cover its top
    // edge.
    g.setColour (palette.overlay2);
    g.drawRoundedRectangle (card, 6.0f, 2.0f);

    for (const auto& line : routingLines)
    {
        g.setColour (line.colour());
        g.setFont (juce::Font (line.fontHeight, line.bold ? juce::Font::bold : juce::Font::plain));
        // The width leaves 25 pixels free on the right: at w = 400 a row starting at 40 is 335
        // wide.
        g.drawText (line.text, line.x, line.y, w - line.x - 25, line.height, juce::Justification::centredLeft, true);
    }

    g.setColour (palette.surface2);
    // The last row ends at 275 + 20 = 295, so another row means moving this rule and the tip down.
    g.drawLine (25.0f, 300.0f, (float) (w - 25), 300.0f, 1.0f);

    g.setColour (shimmerColour());
    g.setFont (juce::Font (12.0f, juce::Font::bold));
    g.drawText ("Tip:", 25, 312, 40, 18, juce::Justification::topLeft, true);

    g.setColour (palette.subtext1);
    g.setFont (juce::Font (12.0f, juce::Font::plain));
    // Starts at 65, where the 40 pixels of the "Tip:" label end, and may wrap once within its 36
    // pixels.
    g.drawFittedText ("Receive channel 1 or separate channels 2-4 to avoid duplicate notes.", 65, 312, w - 90, 36,
                      juce::Justification::topLeft, 2);
}
