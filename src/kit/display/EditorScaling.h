#pragma once

#include "DisplayAreas.h"
#include "EditorScalingConfig.h"
#include "kit/settings/SettingsStore.h"
#include "kit/widgets/TabFocusFlag.h"

namespace varnik
{
    /** The UI-size control of an editor drawn on a fixed logical canvas: a button captioned
        "UI <percent>%" whose menu offers preset sizes. It keeps the editor's size limits and
        aspect ratio, fits a first size to the screen, and stores the chosen scale in
        "ui"."scale" 250 ms after the last change (at once when it is destroyed).

        Nothing is resized before initialise(), so the editor's early resized() calls during its
        own construction are harmless.

        Message thread only.
    */
    class EditorScaling : public TabFocusTextButton
        , private juce::Timer
    {
    public:
        /** The size menu's look-and-feel: the button's menu colours and the desktop's popup
            font, taken afresh each time the menu opens.
        */
        class MenuLookAndFeel : public juce::LookAndFeel_V4
        {
        public:
            juce::Font getPopupMenuFont() override { return popupFont; }
            juce::Font popupFont { 14.0f };
        };

        EditorScaling (juce::Component& editorToScale, juce::ComponentBoundsConstrainer& editorConstrainer,
                       juce::String settingsFolder, EditorScalingConfig configToUse);
        ~EditorScaling() override;

        /** Reads the screens from the given source from now on (tests); empty restores JUCE's. */
        void setDisplayLayoutSource (DisplayLayoutSource source);

        /** The start-up step, once all the editor's children and its resize corner exist. */
        void initialise();

        void applyScale (double requested);

        /** The size the editor may take on its display: the user area less 32 x 72. */
        juce::Point<int> availableArea() const;

        juce::PopupMenu createMenu() const;
        void selectMenuItem (int itemId);
        void flushSettings();

        bool isReady() const noexcept { return ready; }
        bool isApplying() const noexcept { return applying; }
        double getScale() const noexcept { return scale; }
        const EditorScalingConfig& getConfig() const noexcept { return config; }
        juce::Point<int> getLogicalSize() const noexcept { return logicalSize; }
        void setLogicalSize (juce::Point<int> size) noexcept { logicalSize = size; }
        bool isSavePending() const noexcept { return dirty; }


    private:
        void timerCallback() override;
        void showMenu();
        double fittedScale() const;
        bool fits (double candidate, juce::Point<int> area) const;
        void updateSizeLimits();

        MenuLookAndFeel menuLookAndFeel;
        bool menuOpen = false;
        juce::Component& editor;
        juce::ComponentBoundsConstrainer& constrainer;
        SettingsStore settings;
        EditorScalingConfig config;
        juce::Point<int> logicalSize;
        double scale = 1.0;
        bool ready = false;
        bool applying = false;
        bool dirty = false;
        bool hasStoredScale = false;
        juce::uint32 lastChangeMs = 0;
        DisplayLayoutSource displayLayoutSource;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorScaling)
    };
}
