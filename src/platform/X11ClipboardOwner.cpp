#include "X11ClipboardOwner.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <poll.h>

namespace varnik::platform
{
    namespace
    {
        struct FreeWithC
        {
            void operator() (void* p) const noexcept { std::free (p); }
        };

        template <typename Type>
        using XcbReply = std::unique_ptr<Type, FreeWithC>;

        /** JUCE opens its windows on $DISPLAY, or ":0" when that is empty; the owner window must
            live on the same server as its parent.
        */
        const char* displayOfJuceWindows()
        {
            const auto* name = std::getenv ("DISPLAY");
            return name != nullptr && *name != 0 ? name : ":0";
        }

        /** How long the thread sleeps at most between looks at its stop flag: events wake it at
            once, so this only bounds the wait when the server never answers.
        */
        constexpr int pollIntervalMs = 250;

        /** The event's type without the bit that marks one sent by another client. */
        std::uint8_t typeOf (const xcb_generic_event_t& event) { return event.response_type & 0x7f; }

        /** X times wrap after 49 days; a request made before the selection was taken is refused. */
        bool isNotBefore (xcb_timestamp_t time, xcb_timestamp_t since)
        {
            return time == XCB_CURRENT_TIME || (std::int32_t) (time - since) >= 0;
        }
    }

    X11ClipboardOwner::X11ClipboardOwner (unsigned long parentWindow, std::vector<SelectionForm> formsToOffer)
        : forms (std::move (formsToOffer))
    {
        connection = xcb_connect (displayOfJuceWindows(), nullptr);

        if (takeClipboard (parentWindow))
        {
            try
            {
                thread = std::thread ([this] { answerRequests(); });
                return;
            }
            catch (const std::system_error&)
            {
                // Nothing would answer: the selection goes with the connection.
            }
        }

        xcb_disconnect (connection);
        connection = nullptr;
    }

    X11ClipboardOwner::~X11ClipboardOwner()
    {
        if (! thread.joinable())
            return;

        // Destroying the window ends the ownership at the server and, through its DestroyNotify,
        // the thread; when the thread has ended already this only removes the window. The flag
        // ends the thread within one poll interval should the notice never come.
        stopping = true;
        xcb_destroy_window (connection, window);
        xcb_flush (connection);
        thread.join();
        xcb_disconnect (connection);
    }

    bool X11ClipboardOwner::takeClipboard (unsigned long parentWindow)
    {
        if (xcb_connection_has_error (connection) != 0 || ! internAtoms())
            return false;

        // Unmapped and input-only: nothing shows and nothing reaches it but its own events.
        window = xcb_generate_id (connection);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        const auto made = xcb_create_window_checked (connection, 0, window, (xcb_window_t) parentWindow, 0, 0, 1, 1, 0,
                                                     XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);

        if (XcbReply<xcb_generic_error_t> error { xcb_request_check (connection, made) })
            return false;

        if (! readServerTime())
            return false;

        xcb_set_selection_owner (connection, window, clipboard, ownedSince);
        const XcbReply<xcb_get_selection_owner_reply_t> owner {
            xcb_get_selection_owner_reply (connection, xcb_get_selection_owner (connection, clipboard), nullptr)
        };

        return owner != nullptr && owner->owner == window;
    }

    bool X11ClipboardOwner::internAtoms()
    {
        std::vector<std::string> names { "CLIPBOARD", "TARGETS", "TIMESTAMP" };

        for (const auto& form : forms)
            names.push_back (form.target);

        // Every request first, then every reply: one round trip for all of them.
        std::vector<xcb_intern_atom_cookie_t> cookies;

        for (const auto& name : names)
            cookies.push_back (xcb_intern_atom (connection, 0, (std::uint16_t) name.size(), name.data()));

        std::vector<std::uint32_t> atoms;

        for (const auto& cookie : cookies)
        {
            const XcbReply<xcb_intern_atom_reply_t> reply { xcb_intern_atom_reply (connection, cookie, nullptr) };
            atoms.push_back (reply != nullptr ? reply->atom : (std::uint32_t) XCB_ATOM_NONE);
        }

        for (const auto atom : atoms)
            if (atom == XCB_ATOM_NONE)
                return false;

        clipboard = atoms[0];
        targets = atoms[1];
        timestamp = atoms[2];
        formAtoms.assign (atoms.begin() + 3, atoms.end());
        return true;
    }

    bool X11ClipboardOwner::readServerTime()
    {
        // Taking a selection at CurrentTime could undo a newer owner's claim; the server's time
        // comes with the notice of a change to a property, here an append of nothing.
        xcb_change_property (connection, XCB_PROP_MODE_APPEND, window, timestamp, XCB_ATOM_INTEGER, 32, 0, nullptr);
        xcb_flush (connection);

        while (const XcbReply<xcb_generic_event_t> event { xcb_wait_for_event (connection) })
        {
            // The change's only possible error: the window went with its parent, and no notice
            // will come.
            if (typeOf (*event) == 0 || typeOf (*event) == XCB_DESTROY_NOTIFY)
                return false;

            if (typeOf (*event) == XCB_PROPERTY_NOTIFY)
            {
                const auto& notice = *reinterpret_cast<const xcb_property_notify_event_t*> (event.get());

                if (notice.window == window && notice.atom == timestamp)
                {
                    ownedSince = notice.time;
                    return true;
                }
            }
        }

        return false;
    }

    void X11ClipboardOwner::answerRequests()
    {
        juce::Thread::setCurrentThreadName (threadName);
        pollfd socket { xcb_get_file_descriptor (connection), POLLIN, 0 };

        while (! stopping)
        {
            while (const XcbReply<xcb_generic_event_t> event { xcb_poll_for_event (connection) })
                if (! handle (event.get()))
                    return;

            if (xcb_connection_has_error (connection) != 0)
                return;

            if (::poll (&socket, 1, pollIntervalMs) < 0 && errno != EINTR)
                return;
        }
    }

    bool X11ClipboardOwner::handle (const void* event)
    {
        switch (typeOf (*static_cast<const xcb_generic_event_t*> (event)))
        {
            case XCB_SELECTION_REQUEST:
                answer (event);
                return true;

            case XCB_SELECTION_CLEAR:
                return static_cast<const xcb_selection_clear_event_t*> (event)->selection != clipboard;

            case XCB_DESTROY_NOTIFY:
                return static_cast<const xcb_destroy_notify_event_t*> (event)->window != window;

            default:
                // Errors of requests to receivers that went away arrive here too, and change nothing.
                return true;
        }
    }

    void X11ClipboardOwner::answer (const void* event)
    {
        const auto& request = *static_cast<const xcb_selection_request_event_t*> (event);
        xcb_selection_notify_event_t reply {};
        reply.response_type = XCB_SELECTION_NOTIFY;
        reply.time = request.time;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.property = XCB_ATOM_NONE; // refused, unless a form offered was asked for

        // A receiver of the oldest kind names no property and expects the target's.
        const auto property = request.property != XCB_ATOM_NONE ? request.property : request.target;

        if (request.selection == clipboard && isNotBefore (request.time, ownedSince))
        {
            if (request.target == targets)
            {
                std::vector<std::uint32_t> offered { targets, timestamp };
                offered.insert (offered.end(), formAtoms.begin(), formAtoms.end());
                xcb_change_property (connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                                     (std::uint32_t) offered.size(), offered.data());
                reply.property = property;
            }
            else if (request.target == timestamp)
            {
                xcb_change_property (connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_INTEGER, 32, 1, &ownedSince);
                reply.property = property;
            }
            else
            {
                for (size_t i = 0; i < forms.size(); ++i)
                {
                    if (formAtoms[i] == request.target)
                    {
                        xcb_change_property (connection, XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                                             (std::uint32_t) forms[i].bytes.size(), forms[i].bytes.data());
                        reply.property = property;
                    }
                }
            }
        }

        xcb_send_event (connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*> (&reply));
        xcb_flush (connection);
    }
}
