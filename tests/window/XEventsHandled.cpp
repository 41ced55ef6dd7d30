// JUCE's connection to the X server is reachable only through its X11 declarations.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "XEventsHandled.h"

#include "XWindowCapture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

bool runLoopUntil (const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return done();

        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }

    return true;
}

bool waitForXEventsHandled (unsigned long window, int timeoutMs)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto& x11 = *juce::X11Symbols::getInstance();

    if (display == nullptr)
        return false;

    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        x11.xSync (display, False);
    }

    // Any thread of the process that waits for a reply on JUCE's connection (a paint, the
    // OpenGL thread) moves what the socket holds into Xlib's queue, where JUCE, which waits on
    // the socket, does not look: each look wakes it again.
    return runLoopUntil ([&]
    {
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;

            if (x11.xEventsQueued (display, QueuedAlready) == 0)
                return true;
        }

        CadrelleHost::wakeXEventQueue (window);
        return false;
    }, timeoutMs);
}

bool waitForMessagesHandled (int timeoutMs)
{
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    return runLoopUntil ([reached] { return *reached; }, timeoutMs);
}

bool waitForInputHandled (unsigned long window, int timeoutMs)
{
    return waitForXEventsHandled (window, timeoutMs) && waitForMessagesHandled (timeoutMs);
}
