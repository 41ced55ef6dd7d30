#pragma once

#include "kit/theme/ThemeState.h"
#include "platform/DesktopDarkMode.h"

#include <optional>

/** The palette in force: short, for the tests that read many of its colours. */
inline const varnik::theme::Palette& pal() { return varnik::theme::palette(); }

/** Applies a selection for the object's lifetime and afterwards puts the process's theme back
    on the first family in dark mode, with no desktop override, so tests do not leak a theme.
*/
class ScopedTheme
{
public:
    explicit ScopedTheme (varnik::theme::Selection selection = {}, bool desktopDark = false)
    {
        varnik::theme::apply (selection, desktopDark);
    }

    ~ScopedTheme()
    {
        varnik::platform::setDesktopDarkModeOverride (std::nullopt);
        varnik::theme::apply ({}, false);
    }

    /** The first appearance whose id is exactly id. */
    static varnik::theme::Selection selectionOf (const char* appearanceId)
    {
        for (int index = 0; index < varnik::theme::numAppearances; ++index)
            if (juce::String (varnik::theme::appearances[(size_t) index].id) == appearanceId)
                return { index / 2, index % 2 == 0 ? varnik::theme::Selection::dark : varnik::theme::Selection::light };

        return {};
    }

    JUCE_DECLARE_NON_COPYABLE (ScopedTheme)
};

/** Counts its theme notifications while registered. */
struct CountingThemeListener : varnik::theme::Listener
{
    CountingThemeListener() { varnik::theme::detail::state().listeners.add (this); }
    ~CountingThemeListener() override { varnik::theme::detail::state().listeners.remove (this); }

    void themeChanged() override { ++calls; }

    int calls = 0;
};
