/*
 * Finds the maker's other products on this computer and writes a theme selection into their
 * settings, or takes it back. findThemeSharingTargets turns the menu's settings folder into a list
 * of sibling folders; the other two functions open a target's store afresh and edit its "ui"
 * section in one updateSection call. Nothing is remembered between calls, so the caller must keep
 * both the previous and the shared selection for a restore.
 */
#include "ThemeSharing.h"

#include "kit/settings/SettingsStore.h"
#include "ThemeMenu.h"

namespace varnik
{
    const std::array<ThemeSharingProduct, 8> themeSharingProducts { {
        { "VARNIK/Cadrelle", "Cadrelle" },
        { "VARNIK/Korvu", "Korvu" },
        { "VARNIK/ZemixP", "Zemix-P" },
        { "VARNIK/Nesko", "Nesko" },
        { "VARNIK/Stavro", "Stavro" },
        { "VARNIK/Melvar", "Melvar" },
        { "VARNIK/ZemixM", "Zemix-M" },
        { "VARNIK/Ostranel", "Ostranel" },
    } };

    namespace
    {
        const juce::Identifier uiSection { "ui" };

        // Stores of other products never delete that product's own legacy files.
        SettingsStore storeOf (const ThemeSharingTarget& target, const juce::File& baseFolder)
        {
            return SettingsStore::ofOtherProduct (target.folder, baseFolder);
        }
    }

    std::vector<ThemeSharingTarget> findThemeSharingTargets (const ThemeMenu& menu)
    {
        const auto& ownFolder = menu.getSettingsFolder();
        juce::String suffix;
        bool found = false;

        for (const auto& product : themeSharingProducts)
        {
            const juce::String folder (product.folder);

            // The slash keeps a longer name from matching: "VARNIK/KorvuX" does not belong to
            // "VARNIK/Korvu". For "VARNIK/Korvu/Beta" the suffix becomes "/Beta"; for the plain
            // folder it is empty.
            if (ownFolder == folder || ownFolder.startsWith (folder + "/"))
            {
                found = true;
                suffix = ownFolder.substring (folder.length());
            }
        }

        std::vector<ThemeSharingTarget> targets;

        if (! found)
            return targets;

        for (const auto& product : themeSharingProducts)
        {
            const auto folder = juce::String (product.folder) + suffix;

            if (folder == ownFolder)
                continue;

            // The folder alone decides; a settings file need not exist in it yet.
            if (SettingsStore (folder, menu.getBaseFolder()).getSettingsFile().getParentDirectory().isDirectory())
                targets.push_back ({ folder, juce::String (juce::CharPointer_UTF8 (product.name)) });
        }

        return targets;
    }

    bool shareSelectionWith (const ThemeSharingTarget& target, const juce::File& baseFolder, theme::Selection selection)
    {
        return storeOf (target, baseFolder).updateSection (uiSection, [selection] (juce::DynamicObject& ui)
        {
            theme::writeSelection (ui, selection);
        });
    }

    bool restoreSelectionOf (const ThemeSharingTarget& target, const juce::File& baseFolder,
                             theme::Selection previous, theme::Selection shared)
    {
        // Checked under the same locks as the write, so a choice the other product makes in
        // between is never overwritten.
        return storeOf (target, baseFolder).updateSection (uiSection, [previous, shared] (juce::DynamicObject& ui)
        {
            // Both texts must still match shared; a change of the mode alone is enough to leave
            // the target as it is.
            if (theme::holdsSelection (ui, shared))
                theme::writeSelection (ui, previous);
        });
    }
}
