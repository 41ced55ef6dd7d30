#pragma once

#include "kit/theme/ThemeState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnik
{
    /** The product's title in the editor's header: "VARNIK" in a diagonal three-colour gradient,
        "//" in the accent colour and the product name in the text colour, on one baseline, all
        scaled from the component's height. Follows the theme; takes no mouse input.
        Message thread.
    */
    class BrandTitle : public juce::Component
        , public theme::Listener
    {
    public:
        /** The three fonts of one title height. */
        struct Fonts
        {
            juce::Font mark;
            juce::Font slash;
            juce::Font product;
        };

        /** backgroundSlot: the surface the title sits on; the title's colours are made readable
            against it.
        */
        BrandTitle (juce::String productName, theme::Slot backgroundSlot);
        ~BrandTitle() override;

        static Fonts fontsFor (float height);

        /** The width the title needs at this height: the three texts and the gaps between them. */
        static int naturalWidth (const juce::String& productName, float height);

        void paint (juce::Graphics& g) override;
        void themeChanged() override;

    private:
        const juce::String productName;
        const theme::Slot backgroundSlot;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrandTitle)
    };
}
