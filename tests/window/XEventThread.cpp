/*
 * Polls a private X connection on a thread between start() and stop(), calling the handler there;
 * stop() joins the thread before the connection is closed.
 */
#include "XEventThread.h"

#include <X11/Xlib.h>

#include <chrono>

XEventThread::XEventThread() : display (XOpenDisplay (nullptr)) {}

XEventThread::~XEventThread()
{
    stop();

    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}

void XEventThread::start (Handler handlerToUse)
{
    handler = std::move (handlerToUse);
    running = true;

    thread = std::thread ([this]
    {
        auto* d = static_cast<Display*> (display);

        while (running)
        {
            // XNextEvent blocks on an empty queue, and stop() could not join a blocked thread.
            while (XPending (d) > 0)
            {
                XEvent event;
                XNextEvent (d, &event);
                handler (d, &event);
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });
}

void XEventThread::stop()
{
    running = false;

    if (thread.joinable())
        thread.join();
}
