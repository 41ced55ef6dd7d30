/*
 * Ties slot numbers to the named members of Palette and lists the theme families. Palette::from
 * walks paletteMembers to turn a catalogue row into a palette, and operator[] uses the same table
 * to read a colour back by slot, so both agree on the order.
 */
#include "ThemeCatalogue.h"

namespace varnik::theme
{
    // The position is the slot number and must match the order of the colours in each appearance
    // row: index 3 is mauve, which is 0xffcba6f7 for catppuccin-mocha. A missing entry would leave
    // a null member pointer at the end, and using it is undefined.
    const std::array<juce::Colour Palette::*, numSlots> paletteMembers {
        &Palette::rosewater, &Palette::flamingo, &Palette::pink, &Palette::mauve, &Palette::red,
        &Palette::maroon, &Palette::peach, &Palette::yellow, &Palette::green, &Palette::teal,
        &Palette::sky, &Palette::sapphire, &Palette::blue, &Palette::lavender, &Palette::text,
        &Palette::subtext1, &Palette::subtext0, &Palette::overlay2, &Palette::overlay1,
        &Palette::overlay0, &Palette::surface2, &Palette::surface1, &Palette::surface0,
        &Palette::base, &Palette::mantle, &Palette::crust
    };

    // An appearance's family cannot be told from its id alone: alucard is the light partner of
    // dracula. The bytes \xc3\xa9 are the UTF-8 form of an accented e, and the space after them
    // ends the escape.
    const std::array<FamilyInfo, numFamilies> families { {
        { "catppuccin", "Catppuccin" },
        { "dracula", "Dracula" },
        { "everforest", "Everforest" },
        { "gruvbox", "Gruvbox" },
        { "retro", "Retro" },
        { "rose-pine", "Ros\xc3\xa9 Pine" },
        { "solarized", "Solarized" },
        { "tokyo-night", "Tokyo Night" },
        { "cupertino", "Cupertino" },
        { "redmond", "Redmond" },
    } };

    // Copies the colours and the dark flag, so the palette does not refer back to the appearance
    // afterwards.
    Palette Palette::from (const AppearanceInfo& appearance)
    {
        Palette palette;

        for (int slot = 0; slot < numSlots; ++slot)
            palette.*paletteMembers[(size_t) slot] = appearance.colours[(size_t) slot];

        palette.dark = appearance.dark;
        return palette;
    }

    // The slot is not range-checked, so it must be a valid index into paletteMembers.
    juce::Colour Palette::operator[] (Slot slot) const noexcept
    {
        return this->*paletteMembers[(size_t) slot];
    }
}
