#pragma once

#include "MessageFit.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnik
{
    /** The width at which label shows its text on one line in font, its border included; 0
        without text. Message thread.
    */
    int oneLineWidth (const juce::Label& label, const juce::Font& font);

    /** A label for messages, which must read whole: it lays its text out with MessageFit in
        the area inside its border, from its font down to smallestFontHeight, and draws it in
        its text colour (half transparent while disabled), laid out again only when the text,
        font or area changes. It draws no background or outline. Message thread.
    */
    class MessageLabel : public juce::Label
    {
    public:
        explicit MessageLabel (float smallestFontHeight = 10.0f);
        ~MessageLabel() override;

        /** How the current text shows at the label's current size and font. The reference is
            to the label's own layout, which the next layout after a change of text, font or size
            (at the next paint or call of this) replaces in place: copy what must outlast that.
        */
        const MessageFit& currentFit() const;

        /** Whether the current text shows whole, nothing of it given to an ellipsis. */
        bool showsWholeText() const;

        void paint (juce::Graphics& g) override;

    private:
        juce::Rectangle<float> textArea() const;

        const float smallestFontHeight;
        mutable MessageFitCache fit;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageLabel)
    };
}
