#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <thread>

/** A connection of its own to the X server and a thread that hands each event arriving on it
    to a handler, so a stand-in for another X client answers while the process's message thread
    waits for it. The owner stops it before it destroys what the handler touches.
*/
class XEventThread
{
public:
    /** The handler gets the connection (a Display*) and the event (an XEvent*). */
    using Handler = std::function<void (void* display, void* event)>;

    XEventThread();
    ~XEventThread();

    /** The connection, or nullptr without a display. */
    void* getDisplay() const noexcept { return display; }

    void start (Handler handlerToUse);
    void stop();

private:
    void* display = nullptr;
    Handler handler;
    std::atomic<bool> running { false };
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (XEventThread)
};
