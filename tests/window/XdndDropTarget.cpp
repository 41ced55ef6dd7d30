/*
 * Plays the receiving side of an XDND drag. The constructor announces the window as a drop target
 * and starts the event thread, where handle() answers positions, asks for the data on a drop and,
 * when the data arrives as a SelectionNotify, stores it and tells the source that the drop is
 * finished. The source window is remembered between those steps and touched only on that thread,
 * while the list is shared under a lock.
 */
#include "XdndDropTarget.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>


namespace
{
    Display* asDisplay (void* d) { return static_cast<Display*> (d); }

    Atom atom (Display* d, const char* name) { return XInternAtom (d, name, False); }

    void sendClientMessage (Display* d, Window to, Window from, Atom type, long l1, long l2, long l3, long l4)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.display = d;
        event.xclient.window = to;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        // XDND messages carry the sender's window in the first value, which is also where handle()
        // looks for the source.
        event.xclient.data.l[0] = (long) from;
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        XSendEvent (d, to, False, NoEventMask, &event);
        XSync (d, False);
    }
}

XdndDropTarget::XdndDropTarget (juce::Rectangle<int> area)
{
    auto* d = asDisplay (events.getDisplay());

    if (d == nullptr)
        return;

    display = d;
    XSetWindowAttributes attributes {};
    // Keeps the window manager from moving or decorating the window, so it stays at the given
    // screen area.
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel (d, DefaultScreen (d));
    attributes.event_mask = PropertyChangeMask;
    window = XCreateWindow (d, DefaultRootWindow (d), area.getX(), area.getY(), (unsigned) area.getWidth(), (unsigned) area.getHeight(), 0,
                            CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);

    // A long, because Xlib reads format 32 data as longs.
    const long version = 5;
    XChangeProperty (d, window, atom (d, "XdndAware"), XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*> (&version), 1);
    XMapRaised (d, window);
    XSync (d, False);

    events.start ([this] (void*, void* event) { handle (event); });
}

XdndDropTarget::~XdndDropTarget()
{
    events.stop();

    if (auto* d = asDisplay (display))
        XDestroyWindow (d, window);
}

juce::String XdndDropTarget::receivedUriList() const
{
    // The returned copy is made before the guard is released, so the event thread cannot replace
    // the text meanwhile.
    const std::lock_guard<std::mutex> guard (lock);
    return uriList;
}

void XdndDropTarget::handle (void* anyEvent)
{
    auto* d = asDisplay (display);
    auto& event = *static_cast<XEvent*> (anyEvent);

    if (event.type == ClientMessage)
    {
        const auto type = event.xclient.message_type;
        const auto from = (Window) event.xclient.data.l[0];

        if (type == atom (d, "XdndEnter"))
        {
            source = from;
            ++enters;
        }
        else if (type == atom (d, "XdndPosition"))
        {
            // Accepted, as a copy; bit 2: keep sending positions.
            sendClientMessage (d, from, window, atom (d, "XdndStatus"), 1 | 2, 0, 0, (long) atom (d, "XdndActionCopy"));
            ++acceptedPositions;
        }
        else if (type == atom (d, "XdndDrop"))
        {
            source = from;
            // Asks the source to write its list into a property of this window. The reply comes as
            // a later event, so nothing can be read yet; the time is the one the drop message
            // carried.
            XConvertSelection (d, atom (d, "XdndSelection"), atom (d, "text/uri-list"), atom (d, "CADRELLE_DROP"), window,
                               (Time) event.xclient.data.l[2]);
            XFlush (d);
        }

        return;
    }

    // A property of None means that the source could not deliver the list.
    if (event.type != SelectionNotify || event.xselection.property == None)
        return;

    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;

    // The length is in units of 32 bits, so 1 << 20 allows 4 MiB. True deletes the property once
    // it has been read completely.
    if (XGetWindowProperty (d, window, event.xselection.property, 0, 1 << 20, True, AnyPropertyType, &actualType, &actualFormat, &count,
                            &remaining, &data) == Success && data != nullptr)
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            uriList = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) count);
        }

        XFree (data);
    }

    // Sent after the list is stored, so it can already be read when the source learns that the
    // drop is over.
    sendClientMessage (d, source, window, atom (d, "XdndFinished"), 1, (long) atom (d, "XdndActionCopy"), 0, 0);
}
