#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnik
{
    /** Remembers whether a control's keyboard focus came by the Tab key, so its focus ring shows
        to keyboard users only: Tab sets it, a mouse click clears it, focus given directly by
        code leaves it as it was. Message thread.
    */
    class TabFocusFlag
    {
    public:
        void focusGained (juce::Component::FocusChangeType cause) noexcept
        {
            if (cause == juce::Component::focusChangedByTabKey)
                set = true;
            else if (cause == juce::Component::focusChangedByMouseClick)
                set = false;
        }

        void mousePressed() noexcept { set = false; }

        /** True while the ring should be drawn on control. */
        bool showsOn (const juce::Component& control) const { return set && control.hasKeyboardFocus (false); }

        /** The square ring of the kit's small text buttons: 2 px inside the control's edge, in
            its text colour. Draws nothing while showsOn is false.
        */
        void paintSquareRing (juce::Graphics& g, const juce::Component& control) const
        {
            if (! showsOn (control))
                return;

            g.setColour (control.findColour (juce::TextButton::textColourOffId));
            g.drawRect (juce::Rectangle<int> (1, 1, juce::jmax (control.getWidth() - 2, 0), juce::jmax (control.getHeight() - 2, 0)), 2);
        }

    private:
        bool set = false;
    };

    /** A text button of the kit's small controls: its focus ring shows after Tab only, drawn
        as the square ring unless a subclass paints its own with showsFocusRing(). Message thread.
    */
    class TabFocusTextButton : public juce::TextButton
    {
    public:
        using juce::TextButton::TextButton;

        void mouseDown (const juce::MouseEvent& event) override
        {
            focusRing.mousePressed();
            repaint();
            juce::TextButton::mouseDown (event);
        }

        void focusGained (FocusChangeType cause) override
        {
            focusRing.focusGained (cause);
            juce::TextButton::focusGained (cause);
        }

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override
        {
            juce::TextButton::paintButton (g, highlighted, down);
            focusRing.paintSquareRing (g, *this);
        }

    protected:
        bool showsFocusRing() const { return focusRing.showsOn (*this); }

    private:
        TabFocusFlag focusRing;
    };
}
