#pragma once

#include "WindowActions.h"

#include <functional>

namespace CadrelleHost
{
    /** The X server's own pointer and keyboard, moved and pressed through its XTEST extension:
        the events reach whichever window the server gives them to, a plug-in's embedded window
        included, exactly as a user's hand would send them. Every call waits until the server
        has taken the event. Main thread. */
    class XTestInput
    {
    public:
        XTestInput();
        ~XTestInput();

        /** False when no X display could be opened or it has no XTEST extension. */
        bool isReady() const noexcept { return display != nullptr && hasXTest; }

        /** A point of the window in root-window (screen) pixels. */
        juce::Point<int> toScreen (unsigned long window, juce::Point<int> inWindow) const;

        void movePointerTo (juce::Point<int> screen);

        /** Button 1 is the left button, 3 the right one. */
        void setButton (int button, bool down);

        /** Presses and releases the key with its modifiers held; false for a key this server's
            keyboard map lacks. */
        bool pressKey (const KeyCombo& combo);

        /** Presses (or lets go of) the modifier keys the combo names; its key is not touched. */
        void setModifiers (const KeyCombo& combo, bool down);

        /** Types each character as the key (with Shift where the map puts it) that makes it;
            false, having typed what came before, at a character the map lacks. */
        bool typeText (const juce::String& text);

        /** Lets go of every button this object holds down. */
        void releaseHeldButtons();

        /** What the caller runs between two steps of a gesture, so the window sees each step:
            afterStep once a step was sent, whileHeld while a button stays down before its
            release, as a hand holds it. */
        struct Steps
        {
            std::function<void()> afterStep, whileHeld;
        };

        /** Moves to the point, presses the button with the combo's modifiers held and lets both
            go. */
        void click (juce::Point<int> screen, int button, const Steps& steps, const KeyCombo& modifiers = {});

        /** Presses the left button at from, moves to `to` in ten steps and lets go. */
        void drag (juce::Point<int> from, juce::Point<int> to, const Steps& steps);

    private:
        bool setKey (unsigned long keysym, bool down);

        void* display = nullptr;
        bool hasXTest = false;
        juce::Array<int> heldButtons;

        JUCE_DECLARE_NON_COPYABLE (XTestInput)
    };
}
