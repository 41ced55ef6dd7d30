/*
 * Works beside JUCE on X connections of its own, to create atoms, to wake a window's event loop
 * and to copy a window's pixels. WindowManagerAtoms keeps its connection for as long as it lives,
 * while the two free functions each open one through DisplayConnection and drop it on return. A
 * failed connection raises no error: isReady() is false, the wake does nothing and the capture
 * gives an invalid image.
 */
#include "XWindowCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace CadrelleHost
{
    namespace
    {
        // Closes the connection on every way out of a function, early returns included.
        struct DisplayConnection
        {
            /** displayName: nullptr for the environment's DISPLAY. */
            explicit DisplayConnection (const char* displayName = nullptr) : display (XOpenDisplay (displayName)) {}
            ~DisplayConnection()
            {
                if (display != nullptr)
                    XCloseDisplay (display);
            }

            Display* const display;
        };

        // Every atom JUCE's X11 window code asks for only if it exists.
        const char* const windowManagerAtoms[] {
            "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
            "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
            "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_ALLOWED_ACTIONS",
            "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS", "_WIN_HINTS", "KWM_WIN_DECORATION",
            "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_RESIZE",
            "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE",
        };

        // Brings one colour channel to 8 bits, whatever its width in the pixel. With mask
        // 0xff0000, pixel 0x336699 gives 0x33; a 5-bit value of 16 becomes 16 * 255 / 31 = 131,
        // and a 10-bit 1023 is shifted down by 2 to 255.
        juce::uint8 channel (unsigned long pixel, unsigned long mask)
        {
            // With no bit set, the loop below would have nothing to stop at.
            if (mask == 0)
                return 0;

            int shift = 0;

            while (((mask >> shift) & 1) == 0)
                ++shift;

            const auto bits = __builtin_popcountl (mask);
            const auto value = (pixel & mask) >> shift;
            return (juce::uint8) (bits >= 8 ? value >> (bits - 8) : (value * 255) / ((1ul << bits) - 1));
        }
    }

    WindowManagerAtoms::WindowManagerAtoms()
    {
        auto* connection = XOpenDisplay (nullptr);
        display = connection;

        if (connection == nullptr)
            return;

        // False makes the server create a missing atom. The returned ids are dropped, since an
        // atom is later found by its name.
        for (const auto* name : windowManagerAtoms)
            XInternAtom (connection, name, False);

        XSync (connection, False);
    }

    WindowManagerAtoms::~WindowManagerAtoms()
    {
        if (display != nullptr)
            XCloseDisplay (static_cast<Display*> (display));
    }

    void wakeXEventQueue (const char* displayName, unsigned long window)
    {
        const DisplayConnection connection (displayName);

        if (connection.display == nullptr || window == 0)
            return;

        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = (Window) window;
        event.xclient.message_type = XInternAtom (connection.display, "CADRELLE_WAKE", False);
        event.xclient.format = 32;
        // With an empty event mask the event goes to the client that created the window, whatever
        // events it has selected.
        XSendEvent (connection.display, (Window) window, False, NoEventMask, &event);
        XSync (connection.display, False);
    }

    juce::Image captureXWindow (unsigned long window, int width, int height)
    {
        const DisplayConnection connection;

        if (connection.display == nullptr || width <= 0 || height <= 0)
            return {};

        // The window has to be viewable and the rectangle inside it and on the screen; otherwise
        // the server answers with BadMatch.
        auto* ximage = XGetImage (connection.display, (Window) window, 0, 0, (unsigned int) width, (unsigned int) height, AllPlanes, ZPixmap);

        if (ximage == nullptr)
            return {};

        // Left uncleared because the loops write every pixel, each fully opaque.
        juce::Image image (juce::Image::ARGB, width, height, false);

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const auto pixel = XGetPixel (ximage, x, y);
                image.setPixelAt (x, y, juce::Colour (channel (pixel, ximage->red_mask), channel (pixel, ximage->green_mask),
                                                      channel (pixel, ximage->blue_mask)));
            }
        }

        XDestroyImage (ximage);
        return image;
    }
}
