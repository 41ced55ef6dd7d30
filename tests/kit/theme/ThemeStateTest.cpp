/*
 * Tests the theme tables and the state built on them. A Selection of family and mode is read from
 * settings text, clamped, and resolved to an index into appearances: twice the family, plus one
 * for light. apply then fills the shared state from that row and tells the listeners only if the
 * index changed. That state outlives a single test, so the tests of apply hold a ScopedTheme.
 */
#include "io/ScratchFolder.h"
#include "kit/settings/SettingsStore.h"
#include "kit/theme/ThemeContrast.h"
#include "ThemeTestSupport.h"

#include <gtest/gtest.h>

using namespace varnik::theme;

namespace
{
    std::string hex (juce::Colour colour) { return colour.toDisplayString (true).toStdString(); }
}

TEST (ThemeCatalogue, EveryAppearanceResolvesAllSlots)
{
    // Both tables are indexed with fixed numbers further down, so a wrong size ends the test here.
    ASSERT_EQ (families.size(), 10u);
    ASSERT_EQ (appearances.size(), 20u);

    // Spot values across the table: first and last slot of several rows, and the rows whose
    // ids do not follow their family's.
    const struct
    {
        int appearance;
        const char* id;
        Slot slot;
        juce::uint32 argb;
    } spots[] = {
        { 0, "catppuccin-mocha", Slot::base, 0xff1e1e2e },
        { 0, "catppuccin-mocha", Slot::text, 0xffcdd6f4 },
        { 0, "catppuccin-mocha", Slot::mauve, 0xffcba6f7 },
        { 1, "catppuccin-latte", Slot::base, 0xffeff1f5 },
        { 3, "alucard", Slot::rosewater, 0xffdb7464 },
        { 6, "gruvbox-dark", Slot::blue, 0xff83a598 },
        { 9, "retro-light", Slot::crust, 0xffded8c9 },
        { 10, "rose-pine-main", Slot::sapphire, 0xff31748f },
        { 13, "solarized-light", Slot::overlay2, 0xff839496 },
        { 14, "tokyo-night-night", Slot::lavender, 0xff9a9ef7 },
        { 15, "tokyo-night-day", Slot::surface0, 0xffe8e9ec },
        { 16, "cupertino-dark", Slot::mauve, 0xff0a84ff },
        { 17, "cupertino-light", Slot::mauve, 0xff007aff },
        { 19, "redmond-light", Slot::crust, 0xffe1e1e1 },
    };

    for (const auto& spot : spots)
    {
        const auto& row = appearances[(size_t) spot.appearance];
        EXPECT_STREQ (row.id, spot.id);
        EXPECT_EQ (hex (Palette::from (row)[spot.slot]), hex (juce::Colour (spot.argb))) << spot.id << " slot " << (int) spot.slot;
    }

    for (int index = 0; index < numAppearances; ++index)
    {
        const auto& row = appearances[(size_t) index];
        const auto palette = Palette::from (row);
        EXPECT_EQ (palette.dark, index % 2 == 0) << row.id;
        // Index 3 is the one row whose id does not begin with its family's: 3 / 2 = 1 is dracula,
        // yet the row is alucard.
        EXPECT_TRUE (juce::String (row.id).startsWith (index == 3 ? "alucard" : families[(size_t) index / 2].id)) << row.id;

        for (int slot = 0; slot < numSlots; ++slot)
        {
            // The pointers in paletteMembers and the colours of a row must run in the same slot
            // order.
            EXPECT_EQ (palette.*paletteMembers[(size_t) slot], row.colours[(size_t) slot]) << row.id << " slot " << slot;
            EXPECT_TRUE (row.colours[(size_t) slot].isOpaque()) << row.id << " slot " << slot;
        }
    }

    // The loop could pass with both orders wrong together, so two positions are pinned to named
    // members.
    EXPECT_EQ (paletteMembers[23], &Palette::base);
    EXPECT_EQ (paletteMembers[3], &Palette::mauve);
    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 (families[5].name)), juce::String (juce::CharPointer_UTF8 ("Ros\xc3\xa9 Pine")));
    // The accented letter takes two bytes in UTF-8, so a count of bytes would give 15.
    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 (appearances[11].name)).length(), 14) << "the \xc3\xa9 is one character";
}

TEST (ThemeSelection, FromSettingsReadsOnlyExactTexts)
{
    const struct
    {
        // The two texts are judged apart, and each falls back to 0 alone: an unknown family with
        // light gives { 0, 1 }, rose-pine with an unknown mode gives { 5, 0 }. Case matters, and
        // an appearance id such as alucard is no family id.
        juce::var theme, mode;
        Selection expected;
    } cases[] = {
        { "gruvbox", "light", { 3, 1 } },
        { "Gruvbox", "Light", { 0, 0 } },
        { {}, "system", { 0, 2 } },
        { 7, "dark", { 0, 0 } },
        { "redmond", "dark", { 9, 0 } },
        { "rose-pine", "sYstem", { 5, 0 } },
        { "alucard", "light", { 0, 1 } },
        { "", {}, { 0, 0 } },
    };

    for (const auto& c : cases)
    {
        const auto got = policy::fromSettings (c.theme, c.mode);
        EXPECT_EQ (got, c.expected) << c.theme.toString() << " / " << c.mode.toString() << " gave " << got.family << "," << got.mode;
    }
}

TEST (ThemeSelection, SavedSelectionRoundTripsAndKeepsOtherKeys)
{
    const ScratchFolder scratch;
    const varnik::SettingsStore store ("VARNIK/Cadrelle", scratch.base);

    EXPECT_EQ (loadSelection (store), Selection {}) << "no file: first family, dark";
    // Stored first, so that the save below can be seen to keep a key that is not its own.
    ASSERT_TRUE (store.setProperty ("ui", "scale", 1.5));

    EXPECT_TRUE (saveSelection (store, { 5, 2 }));
    EXPECT_EQ (store.getProperty ("ui", "theme"), juce::var ("rose-pine"));
    EXPECT_EQ (store.getProperty ("ui", "themeMode"), juce::var ("system"));
    EXPECT_EQ (store.getDoubleProperty ("ui", "scale", 0.0), 1.5);
    EXPECT_EQ (loadSelection (store), (Selection { 5, 2 }));

    EXPECT_TRUE (saveSelection (store, { 14, 1 }));
    EXPECT_EQ (loadSelection (store), (Selection { 9, 1 })) << "the family is clamped as apply clamps it";
    EXPECT_TRUE (saveSelection (store, { -2, 0 }));
    // A negative family clamps to 0. The stored text shows that this happens on saving, not just
    // on loading.
    EXPECT_EQ (store.getProperty ("ui", "theme"), juce::var ("catppuccin"));
}

TEST (ThemeState, ApplyResolvesClampsAndNotifiesOnlyOnChange)
{
    const ScopedTheme restore;
    CountingThemeListener listener;
    auto& state = detail::state();

    const struct
    {
        // Mode 2 follows desktopDark: { 2, 2 } gives 2 * 2 + 0 = 4 when it is true and 5 when it
        // is false. A fixed mode ignores it, so { 2, 1 } stays at 5 on a dark desktop.
        Selection selection;
        bool desktopDark;
        int expectedAppearance;
        Selection expectedStored;
        // A running total, so the same number in two successive rows means that nobody was told.
        int expectedCalls;
    } steps[] = {
        { { 0, 0 }, false, 0, { 0, 0 }, 0 },
        { { 0, 2 }, true, 0, { 0, 2 }, 0 },
        { { 0, 1 }, false, 1, { 0, 1 }, 1 },
        { { 9, 1 }, false, 19, { 9, 1 }, 2 },
        { { 12, 0 }, false, 18, { 9, 0 }, 3 },
        { { -3, 0 }, false, 0, { 0, 0 }, 4 },
        { { 2, 2 }, true, 4, { 2, 2 }, 5 },
        { { 2, 2 }, false, 5, { 2, 2 }, 6 },
        { { 2, 1 }, true, 5, { 2, 1 }, 6 },
        { { 8, 0 }, false, 16, { 8, 0 }, 7 },
    };

    for (const auto& step : steps)
    {
        apply (step.selection, step.desktopDark);
        const auto& row = appearances[(size_t) step.expectedAppearance];
        EXPECT_EQ (state.appearanceIndex, step.expectedAppearance) << row.id;
        EXPECT_EQ (state.selection, step.expectedStored) << row.id;
        EXPECT_EQ (listener.calls, step.expectedCalls) << row.id;
        EXPECT_EQ (state.palette.base, row.colours[(size_t) Slot::base]) << row.id;
        EXPECT_EQ (state.palette.dark, row.dark) << row.id;
        EXPECT_EQ (state.accent, state.palette.mauve) << row.id;
    }

    // The last step leaves cupertino-dark in force, whose mauve is this blue.
    EXPECT_EQ (hex (state.accent), "FF0A84FF");
}

TEST (ThemeState, ListenersAreToldInOrderAndOneRemovedMeanwhileIsSkipped)
{
    const ScopedTheme restore;
    std::vector<const void*> order;

    struct Remover : varnik::theme::Listener
    {
        explicit Remover (std::vector<const void*>& log) : order (log) {}

        void themeChanged() override
        {
            ++calls;
            order.push_back (this);

            if (victim != nullptr)
                detail::state().listeners.remove (victim);
        }

        std::vector<const void*>& order;
        // Taken off the list from inside the callback, while apply is still going through the
        // listeners; null removes nothing.
        Listener* victim = nullptr;
        int calls = 0;
    };

    Remover first (order);
    CountingThemeListener second;
    Remover third (order);
    detail::state().listeners.add (&first);
    // The counting listener is on the list from its construction, so it is removed and added again
    // to stand between first and third.
    detail::state().listeners.remove (&second);
    detail::state().listeners.add (&second);
    detail::state().listeners.add (&third);
    first.victim = &second;

    apply ({ 1, 0 }, false);

    EXPECT_EQ (first.calls, 1);
    EXPECT_EQ (second.calls, 0);
    EXPECT_EQ (third.calls, 1) << "no other listener is skipped";
    EXPECT_EQ (order, (std::vector<const void*> { &first, &third }));

    // Both are locals and the shared list holds their addresses, so they have to leave it before
    // the test returns.
    detail::state().listeners.remove (&first);
    detail::state().listeners.remove (&third);
}
