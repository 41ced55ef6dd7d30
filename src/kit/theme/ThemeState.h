#pragma once

#include "kit/settings/SettingsStore.h"
#include "ThemeCatalogue.h"

namespace varnik::theme
{
    /** The user's theme choice: a family (index into families) and a mode. */
    struct Selection
    {
        int family = 0;
        int mode = 0;

        static constexpr int dark = 0;
        static constexpr int light = 1;
        static constexpr int system = 2;

        bool operator== (const Selection&) const = default;
    };

    /** A component that follows the current theme. It adds itself to detail::state().listeners
        when built and removes itself when destroyed. Message thread.
    */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The current appearance has just changed. */
        virtual void themeChanged() = 0;
    };

    namespace detail
    {
        /** The one theme of the process, shared by every instance and editor. Changed only by
            apply(). Message thread only; it has no lock.
        */
        struct State
        {
            Palette palette = Palette::from (appearances[0]);
            Selection selection;
            int appearanceIndex = 0;
            Slot accentSlot = Slot::mauve;
            juce::Colour accent = palette.mauve;
            juce::ListenerList<Listener> listeners;
        };

        State& state();
    }

    namespace policy
    {
        /** Reads the stored "theme" and "themeMode" texts: an unknown family id gives family 0,
            and any mode text other than "light" or "system" is dark. Any thread.
        */
        Selection fromSettings (const juce::var& theme, const juce::var& mode);
    }

    /** The appearance a selection resolves to: family clamped to the catalogue, dark in mode 0,
        light in mode 1, the desktop's choice in mode 2. Any thread.
    */
    int appearanceIndexFor (Selection selection, bool desktopDark);

    /** Sets "theme" and "themeMode" of a "ui" section as they are stored. Any thread. */
    void writeSelection (juce::DynamicObject& ui, Selection selection);

    /** Whether a "ui" section holds exactly the texts writeSelection writes for selection. */
    bool holdsSelection (const juce::DynamicObject& ui, Selection selection);

    /** The selection stored in the store's "ui" section. Any thread. */
    Selection loadSelection (const SettingsStore& store);

    /** Writes "theme" and "themeMode" into the store's "ui" section, keeping its other keys.
        The family is clamped to the catalogue. False when the file was not written. Any thread.
    */
    bool saveSelection (const SettingsStore& store, Selection selection);

    /** Makes the selection current; desktopDark decides the appearance in system mode. The
        listeners are called, in the order they were added, only when the appearance changes.
        Message thread.
    */
    void apply (Selection selection, bool desktopDark);

    /** The current palette and appearance, read through the process's state. Message thread. */
    const Palette& palette();
    const AppearanceInfo& currentAppearance();
}
