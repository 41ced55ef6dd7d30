#pragma once

#include "XEventThread.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>

/** A small X window that takes file drops as a desktop application does (XDND version 5): it
    accepts the drag, asks the source for its "text/uri-list" and keeps what came. It talks to
    the X server over its own connection on its own thread, so it answers while the process's
    message thread is busy being the drag's source. Needs a display.
*/
class XdndDropTarget
{
public:
    /** Opens the window at a place of the screen, above everything. */
    explicit XdndDropTarget (juce::Rectangle<int> screenArea);
    ~XdndDropTarget();

    bool isReady() const noexcept { return display != nullptr; }

    /** The URI list of the last drop, empty before one arrived. Any thread. */
    juce::String receivedUriList() const;

    /** How many drags entered the window. Any thread. */
    int enterCount() const noexcept { return enters.load(); }

    /** How many positions of a drag the window has accepted; each answer has reached the X
        server when it is counted. Any thread. */
    int acceptedPositionCount() const noexcept { return acceptedPositions.load(); }

private:
    void handle (void* event);

    XEventThread events;
    void* display = nullptr;
    unsigned long window = 0;
    std::atomic<int> enters { 0 }, acceptedPositions { 0 };
    mutable std::mutex lock;
    juce::String uriList;
    unsigned long source = 0;

    JUCE_DECLARE_NON_COPYABLE (XdndDropTarget)
};
