#pragma once

#include "FileSelectionForms.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

struct xcb_connection_t;

namespace varnik::platform
{
    /** Owns the X CLIPBOARD selection with a set of forms until another client takes it or the
        owner goes, answering TARGETS, TIMESTAMP and each form.

        It talks to the server over an XCB connection of its own, from a small unmapped window
        made inside the given window of this process. XCB rather than Xlib: inside a host,
        Xlib's process-wide error handler and thread setup belong to the host, and a receiver
        that vanishes before its answer arrives would raise an Xlib error there; XCB hands such
        errors back on this connection, where they are dropped. Being a child of the plug-in's
        window, the owner window goes with it, and the server ends the ownership at that moment
        even if nobody here noticed.

        Threads: construct and destroy on the message thread. Construction takes a few round
        trips to the server and returns with the selection owned or not; from then on one thread
        of its own (named threadName) answers requests, so a paste never waits for the message
        thread. That thread ends when another client takes the selection, when the owner window
        is destroyed or when the connection breaks. The destructor destroys the owner window,
        which ends the thread, joins it and closes the connection; it waits for no receiver,
        and should the server's notice never come, no longer than a quarter of a second.
    */
    class X11ClipboardOwner
    {
    public:
        /** Connects to the display of JUCE's windows and takes CLIPBOARD from a window inside
            parentWindow (an X window id). tookClipboard() says whether it worked.
        */
        X11ClipboardOwner (unsigned long parentWindow, std::vector<SelectionForm> formsToOffer);
        ~X11ClipboardOwner();

        /** True when the server named this the owner; false without a connection, a usable
            parent window or the selection.
        */
        bool tookClipboard() const noexcept { return thread.joinable(); }

        /** The name of the answering thread, at most 15 characters as the system keeps them. */
        static constexpr const char* threadName = "Clipboard owner";

    private:
        bool takeClipboard (unsigned long parentWindow);
        bool internAtoms();
        bool readServerTime();
        void answerRequests();
        bool handle (const void* event);   // an xcb_generic_event_t; false when the thread ends
        void answer (const void* request); // an xcb_selection_request_event_t

        const std::vector<SelectionForm> forms;
        xcb_connection_t* connection = nullptr;
        std::uint32_t window = 0;
        std::uint32_t ownedSince = 0;
        std::uint32_t clipboard = 0, targets = 0, timestamp = 0;
        std::vector<std::uint32_t> formAtoms;
        std::atomic<bool> stopping { false };
        std::thread thread;

        JUCE_DECLARE_NON_COPYABLE (X11ClipboardOwner)
    };
}
