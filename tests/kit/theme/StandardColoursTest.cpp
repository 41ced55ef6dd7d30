/*
 * Checks that standard JUCE colour ids take their values from the current theme. A theme is
 * applied first, then applyStandardColours fills a look-and-feel, and findColour reads the result
 * back. That order matters, because the look-and-feel is filled from whichever palette is current
 * at the call.
 */
#include "kit/theme/StandardColours.h"
#include "kit/theme/ThemeContrast.h"
#include "ThemeTestSupport.h"

#include <gtest/gtest.h>

using namespace varnik::theme;

namespace
{
    std::string colourOf (const juce::LookAndFeel& lookAndFeel, int id)
    {
        // The true keeps the alpha channel, giving eight hex digits with alpha first: 4C9399B2 has
        // an alpha of 76 out of 255, about 30 percent.
        return lookAndFeel.findColour (id).toDisplayString (true).toStdString();
    }
}

TEST (StandardColours, FollowTheCurrentPalette)
{
    const ScopedTheme restore;

    const struct
    {
        const char* appearance;
        int colourId;
        const char* expected;
    } cases[] = {
        { "catppuccin-latte", juce::ResizableWindow::backgroundColourId, "FFEFF1F5" },
        { "catppuccin-mocha", juce::PopupMenu::backgroundColourId, "FE181825" },
        { "catppuccin-mocha", juce::TextEditor::highlightColourId, "4C9399B2" },
        { "catppuccin-mocha", juce::Label::backgroundColourId, "00000000" },
        { "gruvbox-dark", juce::TextEditor::focusedOutlineColourId, "FF83A598" },
        { "gruvbox-dark", juce::ComboBox::focusedOutlineColourId, "FF83A598" },
        { "gruvbox-dark", juce::Slider::thumbColourId, "FF83A598" },
        { "cupertino-light", juce::Slider::thumbColourId, "FF007AFF" },
    };

    for (const auto& c : cases)
    {
        apply (ScopedTheme::selectionOf (c.appearance), false);
        // A new look-and-feel for each case, so no colour set under an earlier theme can pass for
        // the current one.
        juce::LookAndFeel_V4 lookAndFeel;
        applyStandardColours (lookAndFeel);
        EXPECT_EQ (colourOf (lookAndFeel, c.colourId), c.expected) << c.appearance << " id " << std::hex << c.colourId;
    }

    apply (ScopedTheme::selectionOf ("catppuccin-mocha"), false);
    juce::LookAndFeel_V4 lookAndFeel;
    applyStandardColours (lookAndFeel);
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedTextColourId), roles::textOnRaised());
    EXPECT_EQ (lookAndFeel.findColour (juce::HyperlinkButton::textColourId), ink (palette().blue));
}

TEST (StandardColours, SchemeDerivedColoursFollowOnlyOnVersionFour)
{
    const ScopedTheme latte (ScopedTheme::selectionOf ("catppuccin-latte"));
    const auto& p = palette();

    // Not in the list of ids: JUCE derives it from the scheme.
    juce::LookAndFeel_V4 v4;
    applyStandardColours (v4);
    EXPECT_EQ (v4.findColour (juce::FileSearchPathListComponent::backgroundColourId), p.mantle);
    EXPECT_EQ (v4.getCurrentColourScheme().getUIColour (juce::LookAndFeel_V4::ColourScheme::menuBackground), p.mantle);

    juce::LookAndFeel_V3 v3;
    // Version 3 has no colour scheme to derive this id from, so it keeps the value noted here,
    // while the window background, which is set directly, still takes the palette's base.
    const auto before = v3.findColour (juce::FileSearchPathListComponent::backgroundColourId);
    applyStandardColours (v3);
    EXPECT_EQ (v3.findColour (juce::FileSearchPathListComponent::backgroundColourId), before);
    EXPECT_EQ (v3.findColour (juce::ResizableWindow::backgroundColourId), p.base);
}
