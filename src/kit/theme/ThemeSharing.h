#pragma once

#include "ThemeState.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace varnik
{
    class ThemeMenu;

    /** One of the maker's products: its settings folder and its name. */
    struct ThemeSharingProduct
    {
        const char* folder;
        const char* name;
    };

    /** This product first, then the maker's other products that can receive a shared theme. */
    extern const std::array<ThemeSharingProduct, 8> themeSharingProducts;

    /** An installed product that receives the themes tried in the picker. */
    struct ThemeSharingTarget
    {
        juce::String folder;
        juce::String name;
    };

    /** The other products whose settings folders exist, in table order, with the same folder
        suffix as the menu's own (".../Cadrelle/Beta" pairs with ".../Korvu/Beta"). Empty when
        the menu's folder is not a product of the table. Message thread.
    */
    std::vector<ThemeSharingTarget> findThemeSharingTargets (const ThemeMenu& menu);

    /** Writes selection into the target's "ui" section; every other key stays. Any thread. */
    bool shareSelectionWith (const ThemeSharingTarget& target, const juce::File& baseFolder, theme::Selection selection);

    /** Writes previous back into the target, but only while the target still holds shared:
        a target whose theme was changed meanwhile keeps its own. Any thread.
    */
    bool restoreSelectionOf (const ThemeSharingTarget& target, const juce::File& baseFolder,
                             theme::Selection previous, theme::Selection shared);
}
