/*
 * Holds the panel's geometry, painting and colours. One function carves the window into
 * rectangles; resized gives them to the children and paint takes the footer from it, so the strip
 * and the controls on it stay together. The panel and header are painted from the shared constants
 * and from literals that depend on them. Painting reads the theme each time, but the children keep
 * copies of its colours, so applyThemeColours has to run again after a theme change.
 */
#include "ChordJsonOverlay.h"

#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

namespace
{
    // paint repeats these as literals: 36 is the margin plus the corner radius of 6, 49 is the
    // header height less that radius, and 50 is the margin plus 20. Change them together.
    constexpr int margin = 30, headerHeight = 55, footerHeight = 32;

    // A clipboard with two lines of text, stroked in the theme's text colour.
    std::unique_ptr<juce::Drawable> makePasteIcon (juce::Colour stroke)
    {
        // Without alpha the colour prints as six hex digits, the form an SVG colour takes after
        // the number sign.
        const auto svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#"
                         + stroke.toDisplayString (false)
                         + "\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">"
                           "<path d=\"M9 4h6\"/>"
                           "<path d=\"M10 2h4a2 2 0 0 1 2 2v2H8V4a2 2 0 0 1 2-2Z\"/>"
                           "<path d=\"M8 5H6a2 2 0 0 0-2 2v12a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2V7a2 2 0 0 0-2-2h-2\"/>"
                           "<path d=\"M8 12h8\"/>"
                           "<path d=\"M8 16h5\"/>"
                           "</svg>";

        if (const auto xml = juce::XmlDocument::parse (svg))
            return juce::Drawable::createFromSVG (*xml);

        return nullptr;
    }
}

ChordJsonOverlay::Layout ChordJsonOverlay::layoutFor (int width, int height)
{
    Layout layout;
    auto panel = juce::Rectangle<int> (width, height).reduced (margin);
    // Copied before the carving starts, since each removeFrom call below shrinks the local
    // rectangle.
    layout.panel = panel;

    // At 800 by 600 the panel is 740 by 540 at (30, 30), which puts Close at x 680 and APPLY at x
    // 580, both 27 high.
    auto buttonRow = panel.removeFromTop (headerHeight).reduced (20, 14);
    layout.closeButton = buttonRow.removeFromRight (70);
    buttonRow.removeFromRight (10);
    layout.applyButton = buttonRow.removeFromRight (90);

    auto body = panel.reduced (20, 14);
    layout.footer = body.removeFromBottom (footerHeight);
    body.removeFromBottom (8);
    // Takes what the footer and the gap of 8 leave: 700 by 417 in the same window.
    layout.jsonEditor = body;

    // A copy, so that layout.footer keeps the full strip for paint.
    auto footer = layout.footer;
    layout.pasteButton = footer.removeFromRight (28).withSizeKeepingCentre (22, 22);
    footer.removeFromRight (8);
    layout.errorLabel = footer.reduced (8, 0);
    // Ends 6 pixels left of the button (118 - 112) and is centred on its height.
    layout.pasteHintLabel = { layout.pasteButton.getX() - 118, layout.pasteButton.getCentreY() - 11, 112, 22 };
    return layout;
}

void ChordJsonOverlay::resized()
{
    const auto layout = layoutFor (getWidth(), getHeight());
    closeButton.setBounds (layout.closeButton);
    applyButton.setBounds (layout.applyButton);
    jsonEditor.setBounds (layout.jsonEditor);
    pasteButton.setBounds (layout.pasteButton);
    errorLabel.setBounds (layout.errorLabel);
    pasteHintLabel.setBounds (layout.pasteHintLabel);
}

void ChordJsonOverlay::paint (juce::Graphics& g)
{
    const auto& palette = varnik::theme::palette();
    // A window narrower than both margins gives 0 here: 50 pixels would otherwise make -10.
    const auto pw = (float) juce::jmax (getWidth() - 2 * margin, 0);
    const auto ph = (float) juce::jmax (getHeight() - 2 * margin, 0);
    const auto footer = layoutFor (getWidth(), getHeight()).footer.toFloat();

    {
        // The scrim shows only around the panel; the panel's rounded corners still lie on it.
        const juce::Graphics::ScopedSaveState outsideThePanel (g);
        const auto panel = juce::Rectangle<int> (margin, margin, (int) pw, (int) ph);
        // The two exclusions form a cross that leaves just the four 6 by 6 corners of the panel
        // open to the scrim. The clip is restored at the end of the block; without that, the panel
        // drawn next would be clipped away.
        g.excludeClipRegion (panel.reduced (6, 0));
        g.excludeClipRegion (panel.reduced (0, 6));
        g.fillAll (palette.dark ? palette.mantle.withAlpha ((juce::uint8) 240) : palette.text.withAlpha ((juce::uint8) 107));
    }

    g.setColour (palette.mantle);
    g.fillRoundedRectangle (30.0f, 30.0f, pw, ph, 6.0f);

    // Only the header's top corners are round.
    g.setColour (palette.base);
    // Rounds all four corners; the plain rectangle after it, from 36 to 85, squares the lower two.
    g.fillRoundedRectangle (30.0f, 30.0f, pw, (float) headerHeight, 6.0f);
    g.fillRect (30.0f, 36.0f, pw, 49.0f);

    g.setColour (palette.surface0);
    g.fillRoundedRectangle (footer, 6.0f);
    g.setColour (palette.overlay2);
    // The half pixel centres the 1-pixel stroke on the pixels, which keeps it sharp and inside the
    // footer.
    g.drawRoundedRectangle (footer.getX() + 0.5f, footer.getY() + 0.5f, footer.getWidth() - 1.0f, footer.getHeight() - 1.0f, 6.0f, 1.0f);

    g.setColour (palette.text);
    g.setFont (juce::Font (24.0f, juce::Font::bold));
    g.drawText ("JSON Chord Preset", juce::Rectangle<float> (50.0f, 30.0f, pw - 40.0f, (float) headerHeight),
                juce::Justification::centredLeft, true);

    g.setColour (palette.overlay2);
    // Inset by 1, half the stroke's width, so the outline stays within the panel; the radius drops
    // from 6 to 5 to match.
    g.drawRoundedRectangle (31.0f, 31.0f, pw - 2.0f, ph - 2.0f, 5.0f, 2.0f);
}

void ChordJsonOverlay::applyThemeColours()
{
    const auto& palette = varnik::theme::palette();

    jsonEditor.setColour (juce::TextEditor::backgroundColourId, palette.mantle);
    jsonEditor.setColour (juce::TextEditor::textColourId, CadrelleUiColours::colorAccentText());
    // Setting the text colour affects text added later; what is already in the box has to be
    // recoloured separately.
    jsonEditor.applyColourToAllText (CadrelleUiColours::colorAccentText());
    jsonEditor.setColour (juce::TextEditor::outlineColourId, palette.surface2);
    jsonEditor.setColour (juce::TextEditor::focusedOutlineColourId, palette[varnik::theme::familySlot (varnik::theme::Slot::lavender)]);

    applyButton.setColour (juce::TextButton::buttonColourId, palette.surface0);
    closeButton.setColour (juce::TextButton::buttonColourId, palette.surface0);

    for (const auto id : { juce::TextButton::textColourOnId, juce::TextButton::textColourOffId })
    {
        applyButton.setColour (id, CadrelleUiColours::colorButtonPrimaryText());
        closeButton.setColour (id, CadrelleUiColours::colorButtonText());
    }

    errorLabel.setColour (juce::Label::textColourId, CadrelleUiColours::colorDangerText());
    pasteHintLabel.setColour (juce::Label::backgroundColourId, palette.surface0);
    pasteHintLabel.setColour (juce::Label::outlineColourId, palette.overlay2);
    pasteHintLabel.setColour (juce::Label::textColourId, palette.text);

    const auto icon = makePasteIcon (palette.text);
    // The button makes its own copy of the drawable, so the icon may go at the end of this method.
    // The stroke colour is part of the image, which is why each theme needs a new one.
    pasteButton.setImages (icon.get());
    repaint();
}
