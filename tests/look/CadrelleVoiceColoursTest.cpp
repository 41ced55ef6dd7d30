#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    using namespace CadrelleUiColours;
    using detail::VoiceSlots;
    using varnik::theme::Slot;

    const VoiceSlots firstPair { Slot::teal, Slot::blue };
    const VoiceSlots thirdPair { Slot::teal, Slot::sapphire };

    struct FreshVoiceCache
    {
        FreshVoiceCache() { detail::resetVoiceSlotCache(); }
        ~FreshVoiceCache() { detail::resetVoiceSlotCache(); }
    };
}

TEST (CadrelleVoiceColours, DeltaE2000MatchesKnownDifferences)
{
    struct Case
    {
        juce::uint32 a, b;
        double expected;
    };

    // Black to white spans the whole lightness axis; the rest are reference pairs worked out
    // through sRGB, Lab and the CIEDE2000 formula by hand.
    for (const auto& c : { Case { 0xff000000, 0xffffffff, 100.0 }, Case { 0xff808080, 0xff808080, 0.0 },
                           Case { 0xffff0000, 0xff00ff00, 86.6082 }, Case { 0xff0000ff, 0xffffff00, 103.4272 } })
    {
        EXPECT_NEAR (detail::deltaE2000 (juce::Colour (c.a), juce::Colour (c.b)), c.expected, 0.01)
            << juce::Colour (c.a).toDisplayString (false) << " " << juce::Colour (c.b).toDisplayString (false);
        EXPECT_NEAR (detail::deltaE2000 (juce::Colour (c.b), juce::Colour (c.a)), c.expected, 0.01) << "symmetric";
    }

    EXPECT_EQ (detail::deltaE2000 (juce::Colour (0x00123456), juce::Colour (0xff123456)), 0.0) << "alpha is ignored";
}

TEST (CadrelleVoiceColours, EachAppearanceTakesTheFirstPairThatSeparatesTheVoices)
{
    const FreshVoiceCache fresh;

    struct Case
    {
        const char* appearance;
        VoiceSlots pair;
        juce::uint32 bass, body;
    };

    for (const auto& c : { Case { "catppuccin-mocha", firstPair, 0xff94e2d5, 0xff89b4fa },
                           Case { "alucard", thirdPair, 0xff096c65, 0xff047fb4 } })
    {
        const ScopedTheme theme (ScopedTheme::selectionOf (c.appearance));
        EXPECT_EQ (detail::voiceSlots(), c.pair) << c.appearance;
        EXPECT_EQ (colorVoiceBass(), juce::Colour (c.bass)) << c.appearance;
        EXPECT_EQ (colorVoiceBody(), juce::Colour (c.body)) << c.appearance;
    }

    const ScopedTheme alucard (ScopedTheme::selectionOf ("alucard"));
    EXPECT_LT (detail::voiceSeparation (firstPair), 16.0);
    EXPECT_LT (detail::voiceSeparation ({ Slot::green, Slot::blue }), 16.0);
}

TEST (CadrelleVoiceColours, GruvboxDarkJustPassesWithTheFirstPair)
{
    // Teal against blue sits only 0.02 above the threshold here, so any slip in the colour
    // conversion tips the choice to another pair.
    const FreshVoiceCache fresh;
    const ScopedTheme gruvbox (ScopedTheme::selectionOf ("gruvbox-dark"));
    EXPECT_NEAR (detail::voiceSeparation (firstPair), 16.02, 0.005);
    EXPECT_EQ (detail::chooseVoiceSlots(), firstPair);
}

TEST (CadrelleVoiceColours, EveryAppearanceGetsSeparatedVoicesOrItsBestPair)
{
    const FreshVoiceCache fresh;

    for (int index = 0; index < varnik::theme::numAppearances; ++index)
    {
        const ScopedTheme theme ({ index / 2, index % 2 });
        const auto chosen = detail::chooseVoiceSlots();
        const auto separation = detail::voiceSeparation (chosen);

        if (separation >= 16.0)
            continue;

        for (const auto& other : { firstPair, VoiceSlots { Slot::green, Slot::blue }, thirdPair,
                                   VoiceSlots { Slot::teal, Slot::lavender }, VoiceSlots { Slot::teal, Slot::sky },
                                   VoiceSlots { Slot::green, Slot::sapphire }, VoiceSlots { Slot::green, Slot::sky } })
            EXPECT_LE (detail::voiceSeparation (other), separation) << varnik::theme::currentAppearance().id;
    }
}

TEST (CadrelleVoiceColours, TheCacheFollowsTheAppearanceFromItsFirstRequest)
{
    const FreshVoiceCache fresh;
    const ScopedTheme theme (ScopedTheme::selectionOf ("alucard"));

    // The cache starts empty, not on appearance 0, so appearance 0's pair would not leak here.
    EXPECT_EQ (detail::voiceSlots(), thirdPair);

    varnik::theme::apply (ScopedTheme::selectionOf ("catppuccin-mocha"), false);
    EXPECT_EQ (detail::voiceSlots(), firstPair);
    varnik::theme::apply (ScopedTheme::selectionOf ("alucard"), false);
    EXPECT_EQ (detail::voiceSlots(), thirdPair);
    EXPECT_EQ (colorVoiceBody(), varnik::theme::palette().sapphire);
}

TEST (CadrelleVoiceColours, TiesBelowTheThresholdGoToTheEarlierPair)
{
    const FreshVoiceCache fresh;
    const ScopedTheme theme (ScopedTheme::selectionOf ("catppuccin-mocha"));
    auto& palette = varnik::theme::detail::state().palette;

    struct RestorePalette
    {
        ~RestorePalette() { target = saved; }
        varnik::theme::Palette& target;
        const varnik::theme::Palette saved { target };
    } restore { palette };

    // All body candidates alike and every voice close to Shimmer: no pair reaches 16, and the
    // pairs sharing a bass colour tie.
    palette.mauve = juce::Colour (0xff8090a0);
    palette.blue = palette.sapphire = palette.sky = palette.lavender = juce::Colour (0xff8494a8);

    palette.teal = palette.green = juce::Colour (0xff7c8c9c);
    EXPECT_EQ (detail::chooseVoiceSlots(), firstPair) << "every pair ties: the first wins";

    // Green a little further from the others than teal: its pairs tie among themselves, and the
    // earliest of them, pair 2, wins over pair 7.
    palette.green = juce::Colour (0xff70808e);
    ASSERT_GT (detail::voiceSeparation ({ Slot::green, Slot::sky }), detail::voiceSeparation (firstPair));
    ASSERT_LT (detail::voiceSeparation ({ Slot::green, Slot::sky }), 16.0);
    EXPECT_EQ (detail::chooseVoiceSlots(), (VoiceSlots { Slot::green, Slot::blue }));
}
