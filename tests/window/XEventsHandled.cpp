// JUCE's connection to the X server is reachable only through its X11 declarations.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "XEventsHandled.h"

#include "XWindowCapture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
    /** Any thread of the process that waits for a reply on JUCE's connection (a paint, the
        OpenGL thread) moves what the socket holds into Xlib's queue, where JUCE, which waits on
        the socket, does not look: an event sent to one of its windows makes it read again.
        True when nothing waits in that queue. */
    bool noXEventWaitsUnread()
    {
        auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
        auto* display = system != nullptr ? system->getDisplay() : nullptr;

        if (display == nullptr || juce::ComponentPeer::getNumPeers() == 0)
            return true;

        {
            juce::XWindowSystemUtilities::ScopedXLock lock;

            if (juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready) == 0)
                return true;
        }

        CadrelleHost::wakeXEventQueue (DisplayString (display),
                                       (unsigned long) (juce::pointer_sized_uint) juce::ComponentPeer::getPeer (0)->getNativeHandle());
        return false;
    }
}

bool runLoopUntil (const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return done();

        noXEventWaitsUnread();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }

    return true;
}

bool waitForXEventsHandled (int timeoutMs)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr)
        return false;

    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xSync (display, False);
    }

    return runLoopUntil (noXEventWaitsUnread, timeoutMs);
}

bool waitForMessagesHandled (int timeoutMs)
{
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    return runLoopUntil ([reached] { return *reached; }, timeoutMs);
}

bool waitForInputHandled (int timeoutMs)
{
    return waitForXEventsHandled (timeoutMs) && waitForMessagesHandled (timeoutMs);
}
