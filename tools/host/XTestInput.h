#pragma once

#include "WindowActions.h"

#include <functional>
#include <initializer_list>

namespace CadrelleHost
{
    /** The X server's own pointer and keyboard, moved and pressed through its XTEST extension:
        the events reach whichever window the server gives them to, a plug-in's embedded window
        included, exactly as a user's hand would send them. Every call but typeTextAfter waits
        until the server has taken the event. Main thread. */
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

        /** Types as typeText does, the first key afterMs after the call by the server's clock,
            and returns once the server has the keys, before it plays them: the caller's thread
            goes on meanwhile (a window on it handles what comes). This connection's later
            requests wait at the server until it has played the keys. */
        bool typeTextAfter (int afterMs, const juce::String& text);

        /** The server's clock, in its milliseconds, when it took this request: the clock that
            times its events and XTEST's delays. A round trip. */
        juce::uint32 serverTime();

        /** Lets go of every button this object holds down. */
        void releaseHeldButtons();

        /** What the caller runs between two steps of a gesture, so the window sees each step:
            afterStep once a step was sent, whileHeld while a drag's button stays down before it
            moves, as a hand holds it. clickHoldMs: how long a click holds its button down. */
        struct Steps
        {
            std::function<void()> afterStep, whileHeld;
            int clickHoldMs = 50;
        };

        /** Moves to the point, presses the button with the combo's modifiers held and lets both
            go. The press and its release go to the server together, the release
            steps.clickHoldMs after the press by the server's own clock: however late this
            process runs, the window gets a click that long, where a pause of this process
            between the two could have made it a hold (a press held past a quarter second). */
        void click (juce::Point<int> screen, int button, const Steps& steps, const KeyCombo& modifiers = {});

        /** Presses the left button at from, moves to `to` in ten steps and lets go. */
        void drag (juce::Point<int> from, juce::Point<int> to, const Steps& steps);

        /** One input of a gesture whose timing the X server keeps: it plays the input afterMs
            after the one before it (or after the call). A button left down stays held. */
        struct TimedInput
        {
            enum class Kind
            {
                move,
                press,
                release
            };

            Kind kind;
            juce::Point<int> screen {}; // where a move goes
            int button = 1;             // what a press or release is of
            int afterMs = 0;

            static TimedInput moveTo (juce::Point<int> screen, int afterMs = 0) { return { Kind::move, screen, 1, afterMs }; }
            static TimedInput press (int button, int afterMs = 0) { return { Kind::press, {}, button, afterMs }; }
            static TimedInput release (int button, int afterMs = 0) { return { Kind::release, {}, button, afterMs }; }
        };

        /** Sends the inputs to the server in one go and returns once it has played the last:
            what they are to the window (a click, a hold, a press moved off its place) depends
            on the server's clock alone, never on when this process gets the processor. */
        void sendTimed (std::initializer_list<TimedInput> inputs);

    private:
        bool setKey (unsigned long keysym, bool down);
        bool queueText (const juce::String& text, unsigned long firstKeyDelayMs);

        void* display = nullptr;
        bool hasXTest = false;
        unsigned long clockWindow = 0; // made on the first serverTime()
        unsigned long clockProperty = 0;
        juce::Array<int> heldButtons;

        JUCE_DECLARE_NON_COPYABLE (XTestInput)
    };
}
