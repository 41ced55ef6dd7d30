#include "XClipboardOwner.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>

namespace
{
    Display* asDisplay (void* d) { return static_cast<Display*> (d); }

    Atom atom (Display* d, const char* name) { return XInternAtom (d, name, False); }
}

XClipboardOwner::XClipboardOwner (const juce::String& text) : utf8 (text.toRawUTF8(), text.getNumBytesAsUTF8())
{
    auto* d = XOpenDisplay (nullptr);

    if (d == nullptr)
        return;

    display = d;
    window = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner (d, atom (d, "CLIPBOARD"), window, CurrentTime);
    XSync (d, False);
    owning = XGetSelectionOwner (d, atom (d, "CLIPBOARD")) == window;

    thread = std::thread ([this] { run(); });
}

XClipboardOwner::~XClipboardOwner()
{
    running = false;

    if (thread.joinable())
        thread.join();

    if (auto* d = asDisplay (display))
    {
        XDestroyWindow (d, window);
        XCloseDisplay (d);
    }
}

void XClipboardOwner::run()
{
    auto* d = asDisplay (display);
    const auto utf8String = atom (d, "UTF8_STRING");
    const auto targets = atom (d, "TARGETS");

    while (running)
    {
        while (XPending (d) > 0)
        {
            XEvent event;
            XNextEvent (d, &event);

            if (event.type != SelectionRequest)
                continue;

            const auto& request = event.xselectionrequest;
            XSelectionEvent reply {};
            reply.type = SelectionNotify;
            reply.display = d;
            reply.requestor = request.requestor;
            reply.selection = request.selection;
            reply.target = request.target;
            reply.time = request.time;
            reply.property = None;

            if (request.target == utf8String || request.target == XA_STRING)
            {
                XChangeProperty (d, request.requestor, request.property, request.target, 8, PropModeReplace,
                                 static_cast<const unsigned char*> (utf8.getData()), (int) utf8.getSize());
                reply.property = request.property;
                ++answered;
            }
            else if (request.target == targets)
            {
                const Atom offered[] { utf8String, XA_STRING };
                XChangeProperty (d, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                                 reinterpret_cast<const unsigned char*> (offered), 2);
                reply.property = request.property;
            }

            XSendEvent (d, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*> (&reply));
            XFlush (d);
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
}
