/*
 * Checks the contrast arithmetic and the rules that pick readable colours on a theme. The first
 * tests pass fixed colours to contrastRatio and ink; the later ones set an appearance through
 * ScopedTheme or apply and then read palette, roles, onAccent and the family functions. Those
 * share one current theme, so the palette is read only after the appearance is set. Limits such as
 * 4.485 are the requested 4.5 less a tolerance of 0.015.
 */
#include "kit/theme/ThemeContrast.h"
#include "ThemeTestSupport.h"

#include <gtest/gtest.h>

using namespace varnik::theme;

namespace
{
    const juce::Colour white { 0xffffffff };
    const juce::Colour black { 0xff000000 };

    std::string colourHex (juce::Colour colour) { return colour.toDisplayString (true).toStdString(); }
}

TEST (ThemeContrast, RatiosOfKnownPairs)
{
    // Both luminances are offset by 0.05, so white and black give (1 + 0.05) / (0 + 0.05) = 21,
    // the highest ratio there is, whichever comes first.
    EXPECT_NEAR (contrastRatio (white, black), 21.0f, 1.0e-4f);
    EXPECT_NEAR (contrastRatio (black, white), 21.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ (contrastRatio (juce::Colour (0xff336699), juce::Colour (0xff336699)), 1.0f);
    EXPECT_NEAR (contrastRatio (juce::Colour (0xff404040), black), 2.03f, 0.01f);
    EXPECT_NEAR (contrastRatio (juce::Colour (0xff808080), black), 5.32f, 0.01f);
    EXPECT_NEAR (contrastRatio (juce::Colour (0x00808080), black), 5.32f, 0.01f) << "alpha is ignored";
    EXPECT_NEAR (contrastRatio (white, juce::Colour (0xff0a84ff)), 3.65f, 0.01f);
}

TEST (ThemeContrast, InkMovesOnlyAsFarAsNeeded)
{
    const auto grey = juce::Colour (0xff404040);
    const auto ratio = contrastRatio (grey, black);

    // This grey has a ratio of about 2.03. Asking for 0.01 more returns it unchanged and 0.02 more
    // moves it, so ink's tolerance lies between the two.
    EXPECT_EQ (ink (grey, black, ratio + 0.01f), grey) << "inside the tolerance";
    EXPECT_NE (ink (grey, black, ratio + 0.02f), grey);

    const auto lifted = ink (grey, black, 4.5f);
    EXPECT_GE (contrastRatio (lifted, black), 4.485f);
    int step = 1;

    // Searches for the blend ink chose, in steps of 2.5 percent toward white. Step 40 would be
    // white itself, so reaching it means no partial blend matched.
    while (step < 40 && grey.interpolatedWith (white, 0.025f * (float) step) != lifted)
        ++step;

    ASSERT_LT (step, 40) << "the result is a blend toward white: " << colourHex (lifted);
    // One step less must fall short. For a match at step 1 this tests the grey itself, whose 2.03
    // is below the limit too.
    EXPECT_LT (contrastRatio (grey.interpolatedWith (white, 0.025f * (float) (step - 1)), black), 4.485f) << "the least blend that reaches the ratio";

    EXPECT_EQ (ink (juce::Colour (0xff808080), black, 4.5f), juce::Colour (0xff808080));

    const auto silver = juce::Colour (0xffc0c0c0);
    // Silver is too light to read on white, so here the blend has to go toward black.
    const auto darkened = ink (silver, white, 4.5f);
    EXPECT_LT (darkened.getBrightness(), silver.getBrightness());
    EXPECT_GE (contrastRatio (darkened, white), 4.485f);

    const auto halfGrey = juce::Colour (0x80404040);
    EXPECT_EQ (ink (halfGrey, black, 4.5f).getAlpha(), 0x80);
    // 30 lies above the maximum of 21, so the blend runs to its end: white on black, black on
    // white. The alpha of 0x80 stays.
    EXPECT_EQ (colourHex (ink (halfGrey, black, 30.0f)), "80FFFFFF") << "an unreachable ratio gives the target";
    EXPECT_EQ (colourHex (ink (juce::Colour (0xff777777), white, 30.0f)), "FF000000");
}

TEST (ThemeContrast, InkOfAPaletteColourUsesTheHarderBackground)
{
    const ScopedTheme mocha;
    const auto& p = palette();

    // Reads on base but not on the lighter surface0.
    juce::Colour colour;

    // Looks for the first grey that reads on base but not on surface0. The bound of 4.4 instead of
    // 4.5 keeps it clear of ink's tolerance, so ink has to change it.
    for (int level = 0x60; level < 0x100; ++level)
    {
        colour = juce::Colour ((juce::uint8) level, (juce::uint8) level, (juce::uint8) level);

        if (contrastRatio (colour, p.base) >= 4.5f && contrastRatio (colour, p.surface0) < 4.4f)
            break;
    }

    ASSERT_GE (contrastRatio (colour, p.base), 4.5f);
    const auto adjusted = ink (colour);
    EXPECT_NE (adjusted, colour);
    EXPECT_EQ (adjusted, ink (colour, p.surface0, 4.5f));
}

TEST (ThemeContrast, EveryAppearanceReachesItsRatios)
{
    const ScopedTheme restore;

    for (int index = 0; index < numAppearances; ++index)
    {
        // Appearances come in pairs, dark then light: index 7 becomes family 3, mode 1.
        apply ({ index / 2, index % 2 }, false);
        const auto& p = palette();
        const auto* id = currentAppearance().id;
        const auto whiteLabels = juce::String (id).startsWith ("cupertino") || juce::String (id).startsWith ("redmond");

        for (int slot = 0; slot < numSlots; ++slot)
        {
            const auto colour = p[(Slot) slot];

            for (const auto background : { p.base, p.surface0, p.surface1, p.mantle })
                for (const auto ratio : { 3.0f, 3.5f, 4.5f })
                    EXPECT_GE (contrastRatio (ink (colour, background, ratio), background), ratio - 0.015f)
                        << id << " slot " << slot << " on " << colourHex (background) << " at " << ratio;

            const auto label = onAccent (colour, 4.5f);
            // A white label in the cupertino and redmond families needs only 3.0, any other label
            // 4.5. White on 0xff0a84ff, at 3.65, passes only by the first rule.
            const auto needed = whiteLabels && label == white ? 3.0f : 4.5f;
            EXPECT_GE (contrastRatio (label, colour), needed) << id << " label on slot " << slot;
        }

        EXPECT_GE (contrastRatio (roles::textOnRaised(), p.surface1), 4.485f) << id;
    }
}

TEST (ThemeContrast, OnAccentPrefersWhiteOnlyWhereTheFamilyDoes)
{
    const auto blue = juce::Colour (0xff0a84ff);

    {
        // White has 3.65 on this blue, below the 4.5 asked for, and is still chosen. The block
        // ends this scope before the next ScopedTheme begins.
        const ScopedTheme cupertino (ScopedTheme::selectionOf ("cupertino-dark"));
        EXPECT_EQ (onAccent (blue, 4.5f), white);
    }

    const ScopedTheme mocha;
    const auto label = onAccent (blue, 4.5f);
    EXPECT_NE (label, white);
    EXPECT_GE (contrastRatio (label, blue), 4.5f);
    EXPECT_EQ (onAccent (palette().mauve, 4.5f), palette().base) << "base is taken first when it reads";
}

TEST (ThemeContrast, FamilyRulesRemapTheirSlots)
{
    const ScopedTheme restore;

    const struct
    {
        const char* appearance;
        // Expected results of familySlot for teal, sky and lavender, then of familyAccent for
        // lavender. The last two differ only in the retro rows, where familySlot keeps lavender
        // and familyAccent gives mauve.
        Slot teal, sky, lavender, accentOfLavender;
    } cases[] = {
        { "catppuccin-mocha", Slot::teal, Slot::sky, Slot::lavender, Slot::lavender },
        { "tokyo-night-day", Slot::teal, Slot::sky, Slot::lavender, Slot::lavender },
        { "cupertino-light", Slot::mauve, Slot::mauve, Slot::mauve, Slot::mauve },
        { "redmond-dark", Slot::mauve, Slot::mauve, Slot::mauve, Slot::mauve },
        { "retro-light", Slot::blue, Slot::sky, Slot::lavender, Slot::mauve },
        { "retro-dark", Slot::blue, Slot::sky, Slot::lavender, Slot::mauve },
        { "alucard", Slot::sky, Slot::sky, Slot::lavender, Slot::lavender },
        { "rose-pine-main", Slot::sky, Slot::sky, Slot::mauve, Slot::mauve },
        { "solarized-dark", Slot::teal, Slot::teal, Slot::blue, Slot::blue },
        { "gruvbox-dark", Slot::teal, Slot::blue, Slot::blue, Slot::blue },
        { "everforest-light", Slot::teal, Slot::blue, Slot::blue, Slot::blue },
    };

    for (const auto& c : cases)
    {
        apply (ScopedTheme::selectionOf (c.appearance), false);
        ASSERT_STREQ (currentAppearance().id, c.appearance);
        EXPECT_EQ (familySlot (Slot::teal), c.teal) << c.appearance;
        EXPECT_EQ (familySlot (Slot::sky), c.sky) << c.appearance;
        EXPECT_EQ (familySlot (Slot::lavender), c.lavender) << c.appearance;
        EXPECT_EQ (familyAccent (Slot::lavender), c.accentOfLavender) << c.appearance;
        EXPECT_EQ (familySlot (Slot::red), Slot::red) << c.appearance;
    }
}

TEST (ThemeContrast, AccentHoverIsLavenderOnlyForFamiliesThatKeepIt)
{
    const ScopedTheme restore;

    apply (ScopedTheme::selectionOf ("dracula"), false);
    EXPECT_EQ (roles::accentHover(), palette().lavender);

    apply (ScopedTheme::selectionOf ("gruvbox-dark"), false);
    // This family maps lavender to blue, so the hover colour is derived instead: mauve moved 20
    // percent toward the text colour.
    EXPECT_EQ (roles::accentHover(), palette().mauve.interpolatedWith (palette().text, 0.2f));
}
