#include "WindowManagerAtoms.h"

#include <X11/Xlib.h>

#include <initializer_list>

namespace varnik::platform
{
    void internWindowManagerAtoms()
    {
        static Display* const display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;

        for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
                                  "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN",
                                  "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE_NORMAL",
                                  "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_TOOLTIP", "_NET_WM_WINDOW_TYPE_COMBO",
                                  "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_STATE_SKIP_TASKBAR",
                                  "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_MODAL", "_NET_WM_ALLOWED_ACTIONS", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
                                  "KWM_WIN_DECORATION", "_WIN_HINTS" })
            XInternAtom (display, name, False);

        // The connection stays open on purpose: an X server that loses its last client resets
        // and forgets every atom interned here (Xvfb does, unless started with -noreset).
        XSync (display, False);
    }
}
