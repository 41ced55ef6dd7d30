/*
 * Takes the CLIPBOARD selection with a tiny window that is never mapped, then serves requests for
 * its text from the event thread. The constructor finishes its own X calls before starting that
 * thread. Each request gets a SelectionNotify, whether it was met or refused.
 */
#include "XClipboardOwner.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{
    Atom atom (Display* d, const char* name) { return XInternAtom (d, name, False); }
}

XClipboardOwner::XClipboardOwner (const juce::String& text) : utf8 (text.toRawUTF8(), text.getNumBytesAsUTF8())
{
    auto* d = static_cast<Display*> (events.getDisplay());

    if (d == nullptr)
        return;

    window = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner (d, atom (d, "CLIPBOARD"), window, CurrentTime);
    XSync (d, False);
    // XSetSelectionOwner reports no failure, so the server is asked who the owner is now.
    owning = XGetSelectionOwner (d, atom (d, "CLIPBOARD")) == window;

    events.start ([this] (void*, void* event)
    {
        if (static_cast<XEvent*> (event)->type == SelectionRequest)
            answer (event);
    });
}

XClipboardOwner::~XClipboardOwner()
{
    // Joins the thread first, so no answer is still using the window or the text while they are
    // destroyed.
    events.stop();

    if (auto* d = static_cast<Display*> (events.getDisplay()))
        XDestroyWindow (d, window);
}

void XClipboardOwner::answer (void* event)
{
    auto* d = static_cast<Display*> (events.getDisplay());
    const auto& request = static_cast<XEvent*> (event)->xselectionrequest;
    const auto utf8String = atom (d, "UTF8_STRING");

    XSelectionEvent reply {};
    reply.type = SelectionNotify;
    reply.display = d;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None; // refused, unless a form of text was asked for

    if (request.target == utf8String || request.target == XA_STRING)
    {
        XChangeProperty (d, request.requestor, request.property, request.target, 8, PropModeReplace,
                         static_cast<const unsigned char*> (utf8.getData()), (int) utf8.getSize());
        reply.property = request.property;
        ++answered;
    }
    else if (request.target == atom (d, "TARGETS"))
    {
        // Xlib expects format 32 data as an array of longs, even where a long has 64 bits; Atom
        // has that size.
        const Atom offered[] { utf8String, XA_STRING };
        XChangeProperty (d, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*> (offered), 2);
        reply.property = request.property;
    }

    // A requestor waits for this event, so it is sent after the property has been written.
    XSendEvent (d, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*> (&reply));
    XFlush (d);
}
