/*
 * Feeds pointer and keyboard input to the X server over one connection, opened by the constructor
 * and closed by the destructor. Single events go out with no delay and are synced one by one,
 * while timed clicks and typed text are queued with delays the server keeps and then synced or
 * flushed once. Gestures take root-window pixels, so a point inside a window goes through toScreen
 * first. setButton and sendTimed both record presses in heldButtons, which lets the destructor let
 * go of what is still down. The input methods use the connection unchecked, so isReady() must be
 * true before they are called.
 */
#include "XTestInput.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <utility>

namespace CadrelleHost
{
    namespace
    {
        Display* asDisplay (void* display) { return static_cast<Display*> (display); }
    }

    XTestInput::XTestInput()
    {
        auto* connection = XOpenDisplay (nullptr);
        display = connection;

        if (connection == nullptr)
            return;

        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        // The call demands the four outputs, but only its result is kept.
        hasXTest = XTestQueryExtension (connection, &eventBase, &errorBase, &major, &minor) == True;
    }

    XTestInput::~XTestInput()
    {
        if (display == nullptr)
            return;

        // Has to come before the connection closes, since each release is itself a request sent
        // over it.
        releaseHeldButtons();

        if (clockWindow != 0)
            XDestroyWindow (asDisplay (display), (Window) clockWindow);

        XCloseDisplay (asDisplay (display));
    }

    juce::Point<int> XTestInput::toScreen (unsigned long window, juce::Point<int> inWindow) const
    {
        auto* connection = asDisplay (display);
        int x = inWindow.x, y = inWindow.y;
        Window child = 0;
        // The server adds up the offsets of the window and its parents: with the window's origin
        // at (100, 50) on the screen, (20, 30) becomes (120, 80).
        XTranslateCoordinates (connection, (Window) window, DefaultRootWindow (connection), inWindow.x, inWindow.y, &x, &y, &child);
        return { x, y };
    }

    void XTestInput::movePointerTo (juce::Point<int> screen)
    {
        // Screen -1 means the one the pointer is on now.
        XTestFakeMotionEvent (asDisplay (display), -1, screen.x, screen.y, CurrentTime);
        XSync (asDisplay (display), False);
    }

    void XTestInput::setButton (int button, bool down)
    {
        XTestFakeButtonEvent (asDisplay (display), (unsigned int) button, down ? True : False, CurrentTime);
        XSync (asDisplay (display), False);

        // A repeated press leaves a single entry, so one release is enough to clear it.
        if (down)
            heldButtons.addIfNotAlreadyThere (button);
        else
            heldButtons.removeFirstMatchingValue (button);
    }

    void XTestInput::releaseHeldButtons()
    {
        // setButton takes the released button out of the list, which is what ends this loop; the
        // latest press goes first.
        while (! heldButtons.isEmpty())
            setButton (heldButtons.getLast(), false);
    }

    void XTestInput::click (juce::Point<int> screen, int button, const Steps& steps, const KeyCombo& modifiers)
    {
        movePointerTo (screen);
        steps.afterStep();
        setModifiers (modifiers, true);
        // sendTimed returns only after the release has been played, so the modifiers let go of
        // below were down for the whole click.
        sendTimed ({ TimedInput::press (button), TimedInput::release (button, steps.clickHoldMs) });
        setModifiers (modifiers, false);
    }

    void XTestInput::sendTimed (std::initializer_list<TimedInput> inputs)
    {
        auto* connection = asDisplay (display);

        // XTEST's delay holds this connection's requests at the server for that long before it
        // plays the input, so each delay counts from the input before it.
        for (const auto& input : inputs)
        {
            // Clamped before the cast, as a negative int turned into an unsigned long would be an
            // enormous delay.
            const auto delay = (unsigned long) juce::jmax (0, input.afterMs);

            if (input.kind == TimedInput::Kind::move)
            {
                XTestFakeMotionEvent (connection, -1, input.screen.x, input.screen.y, delay);
                continue;
            }

            const auto down = input.kind == TimedInput::Kind::press;
            XTestFakeButtonEvent (connection, (unsigned int) input.button, down ? True : False, delay);

            if (down)
                heldButtons.addIfNotAlreadyThere (input.button);
            else
                heldButtons.removeFirstMatchingValue (input.button);
        }

        // The reply comes after the delayed inputs ahead of it, so a press at 0 and a release at
        // 50 keep the caller here for about 50 ms.
        XSync (connection, False);
    }

    // Both callbacks in steps must be set: calling an empty std::function throws.
    void XTestInput::drag (juce::Point<int> from, juce::Point<int> to, const Steps& steps)
    {
        constexpr int moves = 10;
        movePointerTo (from);
        steps.afterStep();
        setButton (1, true);
        steps.whileHeld();

        for (int move = 1; move <= moves; ++move)
        {
            // Multiplying before dividing keeps short drags moving and the end exact: from x = 100
            // to 105, move 1 gives 100 + 5 / 10 = 100, move 2 gives 101 and move 10 gives 105.
            // Dividing first would leave every step at 100.
            movePointerTo (from + (to - from) * move / moves);
            steps.afterStep();
        }

        setButton (1, false);
    }

    bool XTestInput::setKey (unsigned long keysym, bool down)
    {
        const auto keycode = XKeysymToKeycode (asDisplay (display), (KeySym) keysym);

        if (keycode == 0)
            return false;

        XTestFakeKeyEvent (asDisplay (display), keycode, down ? True : False, CurrentTime);
        XSync (asDisplay (display), False);
        return true;
    }

    bool XTestInput::pressKey (const KeyCombo& combo)
    {
        const auto keysym = XStringToKeysym (combo.keyName.toRawUTF8());

        // Checked before the modifiers go down, so an unknown key sends nothing at all. The
        // keycode stands for a key, not a character: where Z and z share one, Shift is pressed
        // only if the combo asks for it.
        if (keysym == NoSymbol || XKeysymToKeycode (asDisplay (display), keysym) == 0)
            return false;

        setModifiers (combo, true);
        setKey (keysym, true);
        setKey (keysym, false);
        setModifiers (combo, false);
        return true;
    }

    void XTestInput::setModifiers (const KeyCombo& combo, bool down)
    {
        const std::pair<bool, unsigned long> modifiers[] {
            { combo.shift, XK_Shift_L },
            { combo.control, XK_Control_L },
            { combo.alt, XK_Alt_L },
        };

        // A modifier the keyboard map lacks is passed over without a word, as setKey's result is
        // not looked at.
        for (const auto& [wanted, keysym] : modifiers)
            if (wanted)
                setKey (keysym, down);
    }

    bool XTestInput::typeText (const juce::String& text)
    {
        const auto typedAll = queueText (text, 0);
        // Runs even when queueText stopped early, so the characters before the missing one are
        // still delivered.
        XSync (asDisplay (display), False);
        return typedAll;
    }

    bool XTestInput::typeTextAfter (int afterMs, const juce::String& text)
    {
        const auto typedAll = queueText (text, (unsigned long) juce::jmax (0, afterMs));
        // Only writes the requests out; an XSync here would block until the delay had passed and
        // the keys were played.
        XFlush (asDisplay (display));
        return typedAll;
    }

    bool XTestInput::queueText (const juce::String& text, unsigned long firstKeyDelayMs)
    {
        auto* connection = asDisplay (display);

        // Sent in one go: the keys reach the window as fast as a quick typist's, however late
        // this process runs between two of them. XTEST's delay holds this connection's requests
        // at the server, so it puts off every key after the first one too.
        auto delay = firstKeyDelayMs;
        const auto sendKey = [connection, &delay] (KeyCode keycode, bool down)
        {
            // The first key event takes the whole delay and leaves 0 for the rest. For "Ab" after
            // 200 ms, the Shift press carries the 200 and the keys behind it follow at once.
            XTestFakeKeyEvent (connection, keycode, down ? True : False, std::exchange (delay, 0ul));
        };
        const auto shiftKey = XKeysymToKeycode (connection, XK_Shift_L);

        for (const auto character : text)
        {
            // Latin-1 keysyms are the characters' own codes.
            const auto keysym = (KeySym) character;
            const auto keycode = XKeysymToKeycode (connection, keysym);

            if (keycode == 0)
                return false;

            // Compares with what the key gives unshifted: 'a' matches its own key, while 'A' finds
            // 'a' there and so needs Shift.
            const auto needsShift = XkbKeycodeToKeysym (connection, keycode, 0, 0) != keysym;

            if (needsShift)
                sendKey (shiftKey, true);

            sendKey (keycode, true);
            sendKey (keycode, false);

            if (needsShift)
                sendKey (shiftKey, false);
        }

        return true;
    }

    juce::uint32 XTestInput::serverTime()
    {
        auto* connection = asDisplay (display);

        // An empty append changes nothing but still tells the window's listeners, with the
        // server's time, which is how X clients ask for it.
        if (clockWindow == 0)
        {
            XSetWindowAttributes attributes {};
            // Without this mask the server would send no PropertyNotify, and the wait below would
            // never end.
            attributes.event_mask = PropertyChangeMask;
            clockWindow = XCreateWindow (connection, DefaultRootWindow (connection), -1, -1, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, CWEventMask, &attributes);
            clockProperty = XInternAtom (connection, "CADRELLE_SERVER_TIME", False);
        }

        XChangeProperty (connection, (Window) clockWindow, (Atom) clockProperty, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XEvent event {};
        // Takes only property events of this window, leaving others on the connection in the
        // queue.
        XWindowEvent (connection, (Window) clockWindow, PropertyChangeMask, &event);
        // The server's time is a 32-bit count that wraps after about 49.7 days; unsigned
        // subtraction of two readings stays right across one wrap.
        return (juce::uint32) event.xproperty.time;
    }
}
