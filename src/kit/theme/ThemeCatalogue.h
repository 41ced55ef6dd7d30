#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace varnik::theme
{
    /** The 26 palette roles every appearance fills, in palette order. */
    enum class Slot : int
    {
        rosewater, flamingo, pink, mauve, red, maroon, peach, yellow, green, teal, sky, sapphire, blue,
        lavender, text, subtext1, subtext0, overlay2, overlay1, overlay0, surface2, surface1, surface0,
        base, mantle, crust
    };

    inline constexpr int numSlots = 26;
    inline constexpr int numFamilies = 10;
    inline constexpr int numAppearances = 2 * numFamilies;

    /** A theme family as settings store it ("theme") and menus name it. */
    struct FamilyInfo
    {
        const char* id;
        const char* name;
    };

    /** One appearance of a family: the dark one of family f sits at 2f, the light one at 2f + 1. */
    struct AppearanceInfo
    {
        const char* id;
        const char* name;
        bool dark;
        std::array<juce::Colour, numSlots> colours;
    };

    /** The colours of one appearance, one member per slot in slot order. */
    struct Palette
    {
        juce::Colour rosewater, flamingo, pink, mauve, red, maroon, peach, yellow, green, teal, sky, sapphire, blue,
            lavender, text, subtext1, subtext0, overlay2, overlay1, overlay0, surface2, surface1, surface0,
            base, mantle, crust;
        bool dark = true;

        static Palette from (const AppearanceInfo& appearance);

        juce::Colour operator[] (Slot slot) const noexcept;
    };

    /** The Palette member of each slot, indexed by slot number. */
    extern const std::array<juce::Colour Palette::*, numSlots> paletteMembers;

    /** Constant tables; callers index them in range (0-9, 0-19). Any thread. */
    extern const std::array<FamilyInfo, numFamilies> families;
    extern const std::array<AppearanceInfo, numAppearances> appearances;
}
