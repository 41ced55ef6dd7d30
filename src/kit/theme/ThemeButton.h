#pragma once

#include "ThemeMenu.h"
#include "ThemePicker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace varnik
{
    /** The header button "Theme" beside the theme dots. A click opens the theme picker inside
        the editor, next to the button, over a transparent backdrop: a click on the backdrop or
        on the button keeps the theme being tried. A finished picker leaves the screen at once
        and is deleted a moment later, since it finishes from inside its own handlers. Needs a
        PopupMenuPlacement::Host among the children of one of its ancestors to stay inside the
        editor. Message thread; the theme menu must outlive it.
    */
    class ThemeButton : public juce::TextButton
        , public theme::Listener
    {
    public:
        /** The invisible backdrop under an open picker; it takes every click meant for it. */
        class ClickCatcher : public juce::Component
        {
        public:
            ClickCatcher();
            ~ClickCatcher() override;

            void mouseDown (const juce::MouseEvent&) override;

            std::function<void()> onClick;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClickCatcher)
        };

        explicit ThemeButton (ThemeMenu& themeMenu);
        ~ThemeButton() override;

        void showPicker();

        /** Takes the finished picker and its backdrop off the screen; they are deleted later. */
        void retirePicker();

        /** The picker's row height and bounds inside a parent of that size, for a button at
            buttonBounds, as showPicker places it.
        */
        struct Placement
        {
            int rowHeight;
            juce::Rectangle<int> bounds;
        };

        static Placement placePicker (juce::Rectangle<int> buttonBounds, int parentWidth, int parentHeight, bool hasTargets);

        ThemePicker* getPicker() const noexcept { return picker.get(); }

        void mouseDown (const juce::MouseEvent& e) override;
        void focusGained (juce::Component::FocusChangeType cause) override;
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void themeChanged() override;

    private:
        void keepOpenTrial();
        juce::Component& overlayParent();

        ThemeMenu& themeMenu;
        std::unique_ptr<ThemePicker> picker;
        std::unique_ptr<ThemePicker> retiredPicker;
        std::unique_ptr<ClickCatcher> catcher;
        std::unique_ptr<ClickCatcher> retiredCatcher;
        bool keyboardFocus = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThemeButton)
    };
}
