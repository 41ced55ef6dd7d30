#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnik::KeyboardNavigationFocus
{
    /** True while the user moves the focus with the Tab key: focus rings are drawn only then.
        One flag for the whole process, shared by every editor. Message thread.
    */
    bool& active();

    /** Keeps active() in step for one editor: a Tab press reaching the owner turns it on, a
        mouse press anywhere in the owner turns it off; either repaints the focused component's
        chain. Never consumes a key. Message thread; the owner must outlive it.
    */
    class Tracker : public juce::MouseListener
        , public juce::KeyListener
    {
    public:
        explicit Tracker (juce::Component& owner);
        ~Tracker() override;

        void mouseDown (const juce::MouseEvent&) override;
        bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    private:
        juce::Component& owner;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tracker)
    };
}
