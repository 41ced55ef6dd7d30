#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

namespace varnik
{
    /** Milliseconds left of a delay that began at startedAtMs (juce::Time's high-resolution
        millisecond counter); 0 once it has passed.

        A juce::Timer counts its first period from its thread's last pass, which may come before
        the timer was started: it can fire early, the more so on a busy machine. What is due a
        delay after a moment (a key, a press) asks this when its timer fires, and waits out the
        rest. Any thread.
    */
    inline int timeUntilDueMs (double startedAtMs, int delayMs)
    {
        const auto left = (double) delayMs - (juce::Time::getMillisecondCounterHiRes() - startedAtMs);
        return left > 0.0 ? (int) std::ceil (left) : 0;
    }
}
