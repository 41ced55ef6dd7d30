/*
 * Keeps the current theme of the process and converts a selection between its stored texts, its
 * family and mode numbers, and an index into appearances. Loading goes through
 * policy::fromSettings and saving through writeSelection; neither touches the current theme. Only
 * apply() changes that: it resolves the selection to an appearance, refreshes the palette and
 * accent, then tells the listeners.
 */
#include "ThemeState.h"

#include "ThemeContrast.h"

namespace varnik::theme
{
    namespace
    {
        const juce::Identifier uiSection { "ui" };
        const juce::Identifier themeKey { "theme" };
        const juce::Identifier themeModeKey { "themeMode" };

        int clampFamily (int family) { return juce::jlimit (0, numFamilies - 1, family); }

        // JUCE's own call() walks its list from the newest listener back; the theme's listeners
        // are told in the order they were added. One removed during the pass is not told, one
        // added during it waits for the next change.
        void notifyInOrderAdded (juce::ListenerList<Listener>& listeners)
        {
            // A copy, because a listener may add or remove listeners while it is being told.
            const auto atStart = listeners.getListeners();

            for (auto* listener : atStart)
                if (listeners.contains (listener))
                    listener->themeChanged();
        }

        const char* modeText (int mode)
        {
            if (mode == Selection::light)
                return "light";

            return mode == Selection::system ? "system" : "dark";
        }
    }

    detail::State& detail::state()
    {
        static State instance;
        return instance;
    }

    Selection policy::fromSettings (const juce::var& theme, const juce::var& mode)
    {
        // Starts as family 0 in dark mode, which is what missing or unknown texts leave in place.
        Selection selection;
        const auto themeText = theme.toString();

        for (int family = 0; family < numFamilies; ++family)
            if (themeText == families[(size_t) family].id)
                selection.family = family;

        const auto modeString = mode.toString();

        if (modeString == "light")
            selection.mode = Selection::light;
        else if (modeString == "system")
            selection.mode = Selection::system;

        return selection;
    }

    int appearanceIndexFor (Selection selection, bool desktopDark)
    {
        const auto dark = selection.mode == Selection::system ? desktopDark : selection.mode == Selection::dark;
        // Each family has two appearances in a row, dark then light: family 3 in light mode gives
        // 3 * 2 + 1 = 7.
        return clampFamily (selection.family) * 2 + (dark ? 0 : 1);
    }

    void writeSelection (juce::DynamicObject& ui, Selection selection)
    {
        ui.setProperty (themeKey, families[(size_t) clampFamily (selection.family)].id);
        ui.setProperty (themeModeKey, modeText (selection.mode));
    }

    bool holdsSelection (const juce::DynamicObject& ui, Selection selection)
    {
        const auto theme = ui.getProperty (themeKey);
        const auto mode = ui.getProperty (themeModeKey);
        // Stricter than fromSettings: a missing or unknown theme reads back as family 0, but does
        // not count as holding it here.
        return theme.isString() && theme.toString() == families[(size_t) clampFamily (selection.family)].id
            && mode.isString() && mode.toString() == modeText (selection.mode);
    }

    Selection loadSelection (const SettingsStore& store)
    {
        const auto theme = store.getProperty (uiSection, themeKey);
        const auto mode = store.getProperty (uiSection, themeModeKey);
        return policy::fromSettings (theme, mode);
    }

    bool saveSelection (const SettingsStore& store, Selection selection)
    {
        return store.updateSection (uiSection, [selection] (juce::DynamicObject& ui) { writeSelection (ui, selection); });
    }

    void apply (Selection selection, bool desktopDark)
    {
        auto& state = detail::state();
        const auto index = appearanceIndexFor (selection, desktopDark);

        // Stored before the early return, so that going from dark to system on a dark desktop is
        // remembered although the appearance stays the same.
        state.selection = { clampFamily (selection.family), selection.mode };

        if (index == state.appearanceIndex)
            return;

        state.appearanceIndex = index;
        state.palette = Palette::from (appearances[(size_t) index]);
        // The accent is a copy of one palette colour, so it has to be taken again from the new
        // palette, and before the listeners are told, or they would draw with the old one.
        state.accent = state.palette[familyAccent (state.accentSlot)];
        notifyInOrderAdded (state.listeners);
    }

    const Palette& palette()
    {
        return detail::state().palette;
    }

    const AppearanceInfo& currentAppearance()
    {
        return appearances[(size_t) detail::state().appearanceIndex];
    }
}
