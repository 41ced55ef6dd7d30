#pragma once

#include "kit/settings/SettingsStore.h"
#include "ThemeState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace varnik
{
    /** Keeps one top-level component (the editor) in step with the process's theme.

        Building it applies the theme stored in the product's settings file and gives the
        default look-and-feel the standard colours, so it belongs first among the owner's
        members. Afterwards it re-applies the selection when the desktop switches dark mode, and
        takes a theme another instance or product has written: it checks the file every 250 ms
        and whenever the mouse enters the owner or one of its children, and never while a theme
        picker is open. After every theme change it refreshes the standard colours, calls
        onThemeChanged and repaints the owner. It never writes the file.

        Message thread only. The owner must outlive it.
    */
    class ThemeAttachment : public theme::Listener
        , public juce::DarkModeSettingListener
        , private juce::Timer
        , private juce::MouseListener
    {
    public:
        ThemeAttachment (juce::Component& owner, const juce::String& settingsFolder, const juce::File& baseFolder = {});
        ~ThemeAttachment() override;

        void themeChanged() override;
        void darkModeSettingChanged() override;

        /** Applies the file's selection when the file's text changed since it was last taken. */
        void takeSharedTheme();

        /** Called after every theme change; the owner recolours its children here. */
        std::function<void()> onThemeChanged;

    private:
        void timerCallback() override;
        void mouseEnter (const juce::MouseEvent&) override;

        juce::Component& owner;
        const SettingsStore store;
        juce::String lastSettingsText;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThemeAttachment)
    };
}
