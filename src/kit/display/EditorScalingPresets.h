#pragma once

#include <array>

namespace varnik
{
    /** The preset UI sizes, smallest first. A preset's menu item id is 1000 plus its
        percentage, its text the percentage followed by "%".
    */
    struct ScalePreset
    {
        int percent;
        double scale;

        constexpr int menuItemId() const { return 1000 + percent; }
    };

    inline constexpr std::array<ScalePreset, 8> scalePresets { {
        { 75, 0.75 }, { 90, 0.90 }, { 100, 1.00 }, { 115, 1.15 }, { 125, 1.25 }, { 150, 1.50 }, { 175, 1.75 }, { 200, 2.00 },
    } };
}
