#pragma once

#include "ThemeMenu.h"
#include "ThemeSharing.h"
#include "ThemeState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace varnik
{
    /** A panel laid over the editor: the ten theme families on the left, the three modes on
        the right, "Cancel" and "Apply" below the modes, and a share toggle when the maker's
        other plug-ins are installed. A click on a row or an arrow key tries that theme at once
        in the whole process (and, with sharing on, in the other products) without saving it;
        Apply, Return or a double click keeps it through the theme menu, Cancel or Escape goes
        back. It finishes once; a picker destroyed unfinished goes back as Cancel does but calls
        no onClose. While any picker exists, themePickersOpen() is above 0. Message thread.
    */
    class ThemePicker : public juce::Component
        , public theme::Listener
    {
    public:
        /** The row under a point: the mode column (index 0-2) or the family column (0-9);
            none is {true, -1}.
        */
        struct Row
        {
            bool inModeColumn = true;
            int index = -1;

            bool operator== (const Row&) const = default;
        };

        ThemePicker (ThemeMenu& menu, std::vector<ThemeSharingTarget> targets);
        ~ThemePicker() override;

        Row rowAt (juce::Point<int> position) const;

        static int familyColumnWidth (int rowHeight);
        static int modeColumnWidth (int rowHeight);
        static juce::Font rowFont (int rowHeight);

        void paintRow (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& label, bool selected, bool hovered,
                       const theme::Palette* preview) const;

        void applyColours();
        void shareTrial();
        void restoreOthers();

        void mouseMove (const juce::MouseEvent& e) override;
        void mouseExit (const juce::MouseEvent& e) override;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDoubleClick (const juce::MouseEvent& e) override;
        void paint (juce::Graphics& g) override;
        bool keyPressed (const juce::KeyPress& key) override;
        void resized() override;
        void themeChanged() override;

        /** Called once when the picker finishes: true after keeping, false after going back. */
        std::function<void (bool)> onClose;

        /** Row height in pixels; the theme button sets 18 to 24 before placing the picker. */
        int rowHeight = 24;

        theme::Selection getTrial() const noexcept { return trial; }
        bool isFinished() const noexcept { return finished; }
        juce::TextButton& getCancelButton() noexcept { return cancelButton; }
        juce::TextButton& getApplyButton() noexcept { return applyButton; }
        juce::ToggleButton& getShareToggle() noexcept { return shareToggle; }

        static const char* const modeLabels[3];

    private:
        // The theme button keeps an open picker's trial as Apply does.
        friend class ThemeButton;

        struct Columns
        {
            int familyWidth, gap, modeX, modeWidth, innerWidth, innerHeight;
        };

        Columns columns() const;
        juce::Rectangle<int> modeRow (const Columns&, int mode) const;
        juce::Rectangle<int> familyRow (const Columns&, int family) const;

        void previewTrial();
        void keepTrial();
        void revertTrial();

        enum class Outcome
        {
            kept,
            reverted
        };

        void finish (Outcome outcome);

        ThemeMenu& menu;
        const std::vector<ThemeSharingTarget> targets;
        std::vector<theme::Selection> previousSelections;
        theme::Selection lastShared;
        bool hasShared = false;
        const theme::Selection initial;
        theme::Selection trial;
        juce::TextButton cancelButton { "Cancel" };
        juce::TextButton applyButton { "Apply" };
        juce::ToggleButton shareToggle { "Use it in my other VARNIK plugins too" };
        Row hover;
        bool finished = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThemePicker)
    };
}
