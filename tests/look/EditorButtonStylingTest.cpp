/*
 * Checks the colours that button styling produces, either by drawing an icon to a canvas and
 * reading single pixels or by asking the styled button for its colour ids. Where an expectation
 * depends on the theme, a ScopedTheme is created before the control is styled, so the styling and
 * the pal() or CadrelleUiColours values it is compared with come from the same palette.
 * Readability is tested as a minimum contrast ratio rather than as a fixed colour.
 */
#include "LookPixels.h"
#include "look/CadrelleUiColours.h"
#include "look/EditorButtonStyling.h"
#include "look/EditorColourIds.h"
#include "look/OutputPillLookAndFeel.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeTestSupport.h"

namespace
{
    /** The icon's colour where its bar is drawn, rendered at 4x. */
    juce::Colour iconBarColour (juce::DrawableButton& button)
    {
        auto* image = button.getNormalImage();
        if (image == nullptr)
            return juce::Colours::transparentBlack;

        LookCanvas canvas (96, 96, juce::Colours::black);
        juce::Graphics g (canvas.image);
        image->draw (g, 1.0f, juce::AffineTransform::scale (4.0f));
        // At 4x, pixel (48, 84) is icon point (12, 21), the same point the glyph test below reads
        // as the bar.
        return canvas.at (48, 84);
    }
}

TEST (EditorButtonStyling, ExportIconsReachTheirContrastInEveryAppearance)
{
    for (int index = 0; index < varnik::theme::numAppearances; ++index)
    {
        // Consecutive even and odd indices share the first selection number and differ in the
        // second: index 5 selects { 2, 1 }.
        const ScopedTheme theme ({ index / 2, index % 2 });
        const auto id = varnik::theme::currentAppearance().id;

        for (auto colour : { CadrelleUiColours::colorVoiceBass(), CadrelleUiColours::colorVoiceBody(), pal().mauve,
                             pal().surface1 })
        {
            juce::DrawableButton icon ("Bass", juce::DrawableButton::ImageFitted);
            EditorButtonStyling::tintExportIcon (&icon, colour);
            const auto drawn = iconBarColour (icon);
            // The drawn pixel is measured, not the requested colour, so a shade that was shifted
            // to reach the floor still passes. The slack accepts ratios down to 2.97.
            EXPECT_GE (varnik::theme::contrastRatio (drawn, pal().surface0), 3.0f - 0.03f) << id << " " << colour.toDisplayString (false);
        }
    }

    // A null button must be accepted; returning from this call is the whole check.
    EditorButtonStyling::tintExportIcon (nullptr, juce::Colours::red);
}

TEST (EditorButtonStyling, ExportIconIsAValidGlyphInTheExactColour)
{
    const auto svg = juce::parseXML (EditorButtonStyling::exportIconSvg (juce::Colour (0xff123456)));
    // parseXML gives null for malformed markup, so the test must stop here before the pointer is
    // dereferenced.
    ASSERT_NE (svg, nullptr);
    auto drawable = juce::Drawable::createFromSVG (*svg);
    ASSERT_NE (drawable, nullptr);

    LookCanvas canvas (24, 24, juce::Colours::white);
    juce::Graphics g (canvas.image);
    drawable->draw (g, 1.0f);
    EXPECT_TRUE (coloursNear (canvas.at (12, 8), juce::Colour (0xff123456))) << "the shaft";
    EXPECT_TRUE (coloursNear (canvas.at (12, 21), juce::Colour (0xff123456))) << "the bar";
    EXPECT_TRUE (coloursNear (canvas.at (3, 8), juce::Colours::white)) << "clear beside the arrow";
}

TEST (EditorButtonStyling, HelpButtonTurnsMauveWithReadableTextForAnUpdate)
{
    for (const auto* appearance : { "catppuccin-mocha", "catppuccin-latte", "cupertino-light", "gruvbox-dark" })
    {
        const ScopedTheme theme (ScopedTheme::selectionOf (appearance));
        juce::TextButton help ("?");

        EditorButtonStyling::styleHelpButton (help, true);
        EXPECT_EQ (help.findColour (juce::TextButton::buttonColourId), pal().mauve) << appearance;
        EXPECT_GE (varnik::theme::contrastRatio (help.findColour (juce::TextButton::textColourOffId), pal().mauve), 3.0f) << appearance;

        // The same button is styled again, so this call has to replace the mauve fill and the text
        // colour left by the first one.
        EditorButtonStyling::styleHelpButton (help, false);
        EXPECT_EQ (help.findColour (juce::TextButton::buttonColourId), pal().surface0) << appearance;
        EXPECT_EQ (help.findColour (juce::TextButton::textColourOffId), CadrelleUiColours::colorButtonText()) << appearance;
    }
}

TEST (EditorButtonStyling, VoiceColouringAndTabsCarryTheAccent)
{
    const ScopedTheme latte (ScopedTheme::selectionOf ("catppuccin-latte"));
    OutputPillLookAndFeel pillLook;
    const auto accent = CadrelleUiColours::colorVoiceBass();

    juce::TextButton toggle ("+Oct");
    EditorButtonStyling::applyVoiceColouring (toggle, accent, pillLook);
    const auto expected = CadrelleUiColours::voiceParameterColours (accent);
    EXPECT_EQ (toggle.findColour (juce::TextButton::buttonOnColourId), expected.onFill);
    EXPECT_EQ (toggle.findColour (juce::TextButton::textColourOffId), expected.offText);
    EXPECT_EQ (toggle.findColour (pillAccentColourId), accent);
    EXPECT_EQ (&toggle.getLookAndFeel(), &pillLook);
    // The button refers to the look without owning it, and JUCE requires such references to be
    // gone before the look is destroyed.
    toggle.setLookAndFeel (nullptr);

    juce::TextButton tab ("Bass");
    EditorButtonStyling::styleVoiceTab (tab, accent);
    EXPECT_EQ (tab.findColour (roleTabAccentColourId), accent);
    EXPECT_GE (varnik::theme::contrastRatio (tab.findColour (juce::TextButton::textColourOnId), pal().surface2), 4.5f);
    EXPECT_GE (varnik::theme::contrastRatio (tab.findColour (juce::TextButton::textColourOffId), pal().surface1), 3.5f);
}
