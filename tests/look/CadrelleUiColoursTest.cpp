/*
 * Checks the colours chosen for buttons, chips, segments and text under several themes. Each test
 * selects a theme with ScopedTheme before it reads pal(), since the palette follows the selected
 * theme, and the inner braces end one theme before the next begins. Expected colours are either
 * mixed here from the palette or judged by their contrast ratio with the surface behind them. A
 * label or mark that can be translucent is first laid over that surface, so that the ratio is that
 * of the colour actually seen.
 */
#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    using namespace CadrelleUiColours;
    using varnik::theme::contrastRatio;
    using varnik::theme::ink;
    using varnik::theme::Slot;

    // Moves c towards the theme's text colour by the share k and keeps the alpha of c, so an
    // opaque fill stays opaque. A channel of 100 with text at 200 and k = 0.08 becomes about 108.
    juce::Colour lift (juce::Colour c, float k) { return c.interpolatedWith (pal().text.withAlpha (c.getAlpha()), k); }

    // A label far too faint for its button: mocha keeps it, every other appearance fixes it.
    const auto faintLabel = juce::Colour (0xff585b70);
}

TEST (CadrelleUiColours, MochaKeepsLabelsAsGivenWhileLatteMakesThemReadable)
{
    {
        const ScopedTheme mocha (ScopedTheme::selectionOf ("catppuccin-mocha"));
        EXPECT_EQ (buttonLabel (faintLabel, pal().surface0, { pal().surface0 }, 0.88f), faintLabel.withMultipliedAlpha (0.88f));
        EXPECT_EQ (readableOn (faintLabel, pal().surface0, 4.5f, 0.86f), faintLabel.withMultipliedAlpha (0.86f));
        EXPECT_EQ (colorButtonPrimaryText(), ink (pal().mauve, pal().surface0, 4.5f));
    }
    {
        const ScopedTheme latte (ScopedTheme::selectionOf ("catppuccin-latte"));
        const auto label = buttonLabel (pal().surface2, pal().surface0, { pal().surface0 }, 0.88f);

        // Readable on the worst of the five state surfaces, pressed and lifted ones included.
        for (auto surface : { pal().surface0, lift (pal().surface0, 0.08f), lift (pal().surface0, 0.16f) })
            EXPECT_GE (contrastRatio (surface.overlaidWith (label), surface), 4.5f - 0.02f);

        const auto readable = readableOn (pal().surface2, pal().surface0, 4.5f, 0.86f);
        EXPECT_GE (contrastRatio (readable, pal().surface0), 4.5f);
        EXPECT_TRUE (readable.isOpaque()) << "adjusted from the colour seen over the opaque background";
    }
}

TEST (CadrelleUiColours, ReadableOnChangesOnlyWhatItMust)
{
    const ScopedTheme latte (ScopedTheme::selectionOf ("catppuccin-latte"));
    // Dark text at 86 % over a light surface is still readable: kept translucent, untouched.
    EXPECT_EQ (readableOn (pal().text, pal().base, 4.5f, 0.86f), pal().text.withMultipliedAlpha (0.86f));
    // Light text at 86 % over the same surface falls short and is replaced by an opaque ink.
    const auto fixed = readableOn (pal().surface1, pal().base, 4.5f, 0.86f);
    EXPECT_TRUE (fixed.isOpaque());
    EXPECT_GE (contrastRatio (fixed, pal().base), 4.5f);
}

TEST (CadrelleUiColours, TextOnJudgesTheWorstBackgroundWhateverTheOrder)
{
    const ScopedTheme latte (ScopedTheme::selectionOf ("catppuccin-latte"));
    const auto colour = pal().overlay0;
    const auto light = pal().base, dim = pal().surface2;

    EXPECT_EQ (textOn (colour, { light, dim }, 4.5f), textOn (colour, { dim, light }, 4.5f));
    // With a single background the result is ink asked for a little more than the limit, 3.515
    // instead of 3.5, so a change to that margin has to be made here too.
    EXPECT_EQ (textOn (colour, { light }, 3.5f), ink (colour, light, 3.5f + 0.015f));
    EXPECT_GE (contrastRatio (textOn (colour, { light, dim }, 4.5f), dim), 4.5f);

}

TEST (CadrelleUiColours, TextOnAccentFollowsTheFamily)
{
    {
        const ScopedTheme cupertino (ScopedTheme::selectionOf ("cupertino-dark"));
        EXPECT_EQ (colorTextOnAccent (juce::Colour (0xff0a84ff)), juce::Colours::white);
    }
    {
        const ScopedTheme dracula (ScopedTheme::selectionOf ("dracula"));
        // The next line expects mantle as the text colour, which makes sense only if it is
        // readable on this accent, so that is asserted first.
        ASSERT_GE (contrastRatio (pal().mantle, pal().mauve), 4.5f);
        EXPECT_EQ (colorTextOnAccent (pal().mauve), pal().mantle);
    }
}

TEST (CadrelleUiColours, AutoAdvancePaintsTheFillOfItsState)
{
    const ScopedTheme latte (ScopedTheme::selectionOf ("catppuccin-latte"));
    const auto accent = pal().mauve;

    struct Case
    {
        bool on, highlighted, down;
        juce::Colour expected;
    };

    // Each share is the way to the second colour: 0.06 turns a channel of 100 with an accent of
    // 200 into about 106. The on fill is mixed with overlay2, not with the accent.
    const auto offFill = pal().surface0.interpolatedWith (accent, 0.06f);
    const auto offHover = pal().surface1.interpolatedWith (accent, 0.10f);
    const auto onFill = pal().surface0.interpolatedWith (pal().overlay2, 0.28f);

    // The flags are on, highlighted and down. When off, pressing wins over hovering and gives
    // surface2; when on, hovering leaves the fill alone and pressing lifts it by 16 %.
    for (const auto& c : { Case { false, false, false, offFill }, Case { false, true, false, offHover },
                           Case { false, true, true, pal().surface2 }, Case { true, true, false, onFill },
                           Case { true, false, true, lift (onFill, 0.16f) } })
    {
        const auto colours = autoAdvanceColours (c.on, c.highlighted, c.down, accent);
        EXPECT_EQ (colours.stateFill, c.expected) << "on " << c.on << " hover " << c.highlighted << " down " << c.down;
        EXPECT_GE (contrastRatio (colours.stateFill.overlaidWith (colours.mark), colours.stateFill), 3.0f - 0.02f);
        EXPECT_GE (contrastRatio (colours.text, colours.fill), c.on ? 4.5f : 3.5f);
    }

    EXPECT_EQ (autoAdvanceColours (true, false, false, accent).mark, accent);
}

TEST (CadrelleUiColours, AutoAdvanceReplacesAFaintOffMark)
{
    for (const auto* id : { "catppuccin-mocha", "catppuccin-latte", "gruvbox-light", "solarized-light" })
    {
        const ScopedTheme theme (ScopedTheme::selectionOf (id));
        const auto colours = autoAdvanceColours (false, false, false, pal().mauve);
        // 0x99 is 153 of 255, an opacity of 60 %. The contrast of this plain mark is worked out
        // for each theme, so the test needs no list of the themes that keep it.
        const auto plainMark = pal().subtext1.withAlpha ((juce::uint8) 0x99);
        const auto plainRatio = contrastRatio (colours.stateFill.overlaidWith (plainMark), colours.stateFill);

        if (plainRatio >= 3.0f)
            EXPECT_EQ (colours.mark, plainMark) << id;
        else
            EXPECT_GE (contrastRatio (colours.stateFill.overlaidWith (colours.mark), colours.stateFill), 3.0f - 0.02f) << id;
    }
}

TEST (CadrelleUiColours, ChipFillsLetPressingAndPreviewWin)
{
    const ScopedTheme mocha (ScopedTheme::selectionOf ("catppuccin-mocha"));
    // The third flag gives surface2 even with the first one set. Without it, the first flag lifts
    // the second one's surface1 by 6 %.
    EXPECT_EQ (quietChipFill (true, false, true), pal().surface2);
    EXPECT_EQ (quietChipFill (true, true, false), lift (pal().surface1, 0.06f));
    EXPECT_EQ (quietChipFill (false, true, false), pal().surface1);
    EXPECT_EQ (quietChipFill (false, false, false), pal().surface0);

    // 0x2e is 46 of 255, so this is about 18 % of the status colour over mantle. It wins although
    // the second flag is set as well.
    const auto success = pal().mantle.overlaidWith (colorStatusSuccess().withAlpha ((juce::uint8) 0x2e));
    EXPECT_EQ (previewChipFill (true, true), success);
    EXPECT_EQ (previewChipFill (false, true), lift (pal().surface1, 0.08f));
    EXPECT_EQ (previewChipFill (false, false), pal().surface1);
}

TEST (CadrelleUiColours, SegmentsAndVoiceTogglesStayReadableInEveryAppearance)
{
    for (int index = 0; index < varnik::theme::numAppearances; ++index)
    {
        // Turns the running index into a pair, two appearances for each first value: index 5 gives
        // { 2, 1 }.
        const ScopedTheme theme ({ index / 2, index % 2 });
        const auto id = varnik::theme::currentAppearance().id;
        const auto mocha = juce::String (id) == "catppuccin-mocha";

        juce::TextButton segment;
        styleSegment (segment, pal().mauve);
        const auto on = pal().surface0.interpolatedWith (pal().mauve, 0.18f);
        EXPECT_EQ (segment.findColour (juce::TextButton::buttonOnColourId), on) << id;
        // The lifted fill is closer to the theme's text colour than the plain one, so this is the
        // harder surface to read on.
        EXPECT_GE (contrastRatio (segment.findColour (juce::TextButton::textColourOnId), lift (on, 0.08f)), 4.5f) << id;
        EXPECT_GE (contrastRatio (segment.findColour (juce::TextButton::textColourOffId), pal().surface0), 3.5f) << id;

        const auto voice = voiceParameterColours (colorVoiceBody());
        EXPECT_GE (contrastRatio (voice.onText, voice.onFill), 4.5f) << id;
        // Mocha is not held to this limit, in line with the label helpers, which keep its colours
        // as given.
        if (! mocha)
        {
            EXPECT_GE (contrastRatio (voice.offText, lift (pal().surface1, 0.16f)), 3.5f) << id;
        }
    }
}
