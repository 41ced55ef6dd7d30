#pragma once

#include <functional>

/** Runs the message loop until done() holds or timeoutMs of the clock have passed; returns
    done(). X events that wait unread in JUCE's queue are read at each look. Message thread. */
bool runLoopUntil (const std::function<bool()>& done, int timeoutMs);

/** Returns once JUCE has handled every event the X server had sent this process before the
    call: a round trip on JUCE's own connection, so the server's answer to an XTEST input that
    came back to its sender is in JUCE's queue, then the message loop runs until JUCE has taken
    that queue (JUCE reads its queue only when its socket wakes, and an event sent to one of its
    windows wakes it). False when that took longer than timeoutMs. Message thread.
*/
bool waitForXEventsHandled (int timeoutMs);

/** Runs the message loop until every message posted before the call has been delivered; false
    when that took longer than timeoutMs. Message thread. */
bool waitForMessagesHandled (int timeoutMs);

/** Both: the input sent so far has been handled, and so has every message its handling posted.
    What a timer or a later message brings still needs a wait for its own condition. */
bool waitForInputHandled (int timeoutMs);
