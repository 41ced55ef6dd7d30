#pragma once

#include "RoundedShapes.h"
#include "ThemeCatalogue.h"

#include <map>

namespace varnik
{
    /** The look-and-feel of the theme popup and of other kit menus opened from a button: it
        takes its colours and font from the button's look-and-feel and draws five colour
        swatches, and 60 px more width, beside every theme family item. Message thread.
    */
    class ThemeMenuLookAndFeel : public theme::RoundedShapes<juce::LookAndFeel_V4>
    {
    public:
        ThemeMenuLookAndFeel();
        ~ThemeMenuLookAndFeel() override;

        /** Takes colours and font from source's look-and-feel and rebuilds the family swatches for
            the mode current now. Called right before each popup is shown.
        */
        void configure (juce::Component& source);

        /** The popup's height: its tallest column plus twice the border. */
        int menuHeight (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options);

        juce::Font getPopupMenuFont() override;

        void getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                   int& idealWidth, int& idealHeight, const juce::PopupMenu::Options&) override;

        void drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, bool isHighlighted,
                                           const juce::PopupMenu::Item& item, const juce::PopupMenu::Options&) override;

        /** Extra width of an item that shows swatches. */
        static constexpr int swatchWidth = 60;

    private:
        juce::Font font { 14.0f };
        juce::Colour swatchOutline;
        std::map<int, theme::Palette> swatches;
        juce::StringArray swatchNames;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThemeMenuLookAndFeel)
    };
}
