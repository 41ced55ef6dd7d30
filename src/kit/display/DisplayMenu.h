#pragma once

#include "EditorScaling.h"
#include "OpenGLRendering.h"
#include "kit/widgets/TabFocusFlag.h"
#include "kit/theme/ThemeButton.h"
#include "kit/theme/ThemeMenu.h"
#include "kit/theme/ThemeMenuLookAndFeel.h"

namespace varnik
{
    /** The header button "Display": its menu offers the UI sizes of the editor scaling and, when
        an OpenGL switch is given, "OpenGL rendering". It owns the theme button that the owner
        shows beside it, so the two stand in for the separate size, OpenGL and theme controls.

        The theme button is not a child of this button: the owner adds it to its own component.

        Message thread only; the menu's result arrives asynchronously on the message thread.
    */
    class DisplayMenu : public TabFocusTextButton
        , public theme::Listener
    {
    public:
        static constexpr int openGLItemId = 2001;

        DisplayMenu (EditorScaling& scaling, ThemeMenu& menuOfThemes, OpenGLRendering* openGLSwitch);
        ~DisplayMenu() override;

        void showMenu();

        /** The menu as it opens now: the "UI size" header, the size items, then OpenGL. */
        juce::PopupMenu buildMenu() const;

        /** What a chosen item does; 0 is a dismissed menu. */
        void handleMenuResult (int itemId);

        bool isMenuOpen() const noexcept { return menuOpen; }

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
        void themeChanged() override;

        /** The header style; the owner's layout sets it and never clears it. */
        bool compact = false;

    private:
        EditorScaling& editorScaling;
        OpenGLRendering* openGL;
        ThemeMenuLookAndFeel lookAndFeel;

    public:
        ThemeButton themeButton;

    private:
        bool menuOpen = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisplayMenu)
    };
}
