#pragma once

#include "kit/settings/SettingsStore.h"
#include "ThemeMenuLookAndFeel.h"
#include "ThemeState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnik
{
    /** Keeper of the product's theme choice: choose() saves a selection in the product's
        settings, makes it current and refreshes the caption. Also a complete button (the
        current appearance's name beside the theme dots) whose popup offers the three modes and
        the ten families; the editor keeps it hidden and shows the theme button instead.
        Message thread.
    */
    class ThemeMenu : public juce::TextButton
        , public theme::Listener
    {
    public:
        ThemeMenu (juce::String settingsFolder, juce::File baseFolder = {});
        ~ThemeMenu() override;

        /** Caption = the current appearance's display name. */
        void refresh();

        /** Saves (even an unchanged selection), applies, refreshes. A failed save is ignored. */
        void choose (theme::Selection selection);

        enum class MenuForm
        {
            oneColumn,
            compact // the families in a second column
        };

        /** Items 1-3: the modes; 100 + f: family f. */
        juce::PopupMenu createMenu (MenuForm form) const;

        void showMenuFor (juce::Component& target);

        /** The popup's result: a mode or family other than the current one is saved and applied;
            the ticked choice, a dismissal (0) or an unknown id change nothing.
        */
        void handleMenuResult (int result);

        void themeChanged() override;
        void mouseDown (const juce::MouseEvent& e) override;
        void focusGained (juce::Component::FocusChangeType cause) override;
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        const juce::String& getSettingsFolder() const noexcept { return settingsFolder; }
        const juce::File& getBaseFolder() const noexcept { return baseFolder; }
        bool isMenuOpen() const noexcept { return menuOpen; }

        static constexpr int firstModeItemId = 1;
        static constexpr int firstFamilyItemId = 100;

    private:
        const SettingsStore store;
        const juce::String settingsFolder;
        const juce::File baseFolder;
        ThemeMenuLookAndFeel menuLookAndFeel;
        bool menuOpen = false;
        bool focusFromKeyboard = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThemeMenu)
    };
}
