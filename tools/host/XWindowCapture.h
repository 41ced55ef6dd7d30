#pragma once

#include <juce_graphics/juce_graphics.h>

namespace CadrelleHost
{
    /** Creates the window-manager atoms JUCE's X11 code only looks up. A bare X server (Xvfb
        with no window manager) lacks them, and JUCE would then pass None where Xlib needs an
        atom and end the process on BadAtom. The connection stays open for the object's
        lifetime: Xvfb forgets its atoms when its last client leaves. Main thread, before JUCE's
        message loop starts. */
    class WindowManagerAtoms
    {
    public:
        WindowManagerAtoms();
        ~WindowManagerAtoms();

        /** False when no X display could be opened. */
        bool isReady() const noexcept { return display != nullptr; }

    private:
        void* display = nullptr;

        JUCE_DECLARE_NON_COPYABLE (WindowManagerAtoms)
    };

    /** Sends the window an event nobody handles, from a connection of its own to the named
        display, the one the window lives on (the environment's DISPLAY may name another by
        then). Xlib reads every event already on the socket whenever its client waits for a
        reply (asking the server which window has the focus does), and a client that waits on
        the socket, as JUCE's message loop does, then sees nothing to read: a FocusIn held there
        would be handled only when some later event arrives, in the middle of whatever the
        program does next. The event sent here is that later event, so the client handles what
        it holds now. */
    void wakeXEventQueue (const char* displayName, unsigned long window);

    /** The pixels the X server shows for the window (embedded child windows included, as they
        appear on the screen), read straight from the server: a plug-in paints into its own
        embedded window, which no snapshot of the host's components holds. Invalid when the
        window cannot be read. */
    juce::Image captureXWindow (unsigned long window, int width, int height);
}
