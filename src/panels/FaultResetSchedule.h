#pragma once

#include <juce_core/juce_core.h>

#include <deque>
#include <optional>

/** When each fault's mark is due to go, on the wrapping millisecond counter: every fault has a
    reset of its own, so a later fault never puts off an earlier one's. Pure; one thread.
*/
class FaultResetSchedule
{
public:
    /** A fault at now, whose reset is due delayMs later. */
    void add (juce::uint32 now, int delayMs) { dueTimes.push_back (now + (juce::uint32) delayMs); }

    /** Takes every reset due at now; true when there was one. */
    bool takeDue (juce::uint32 now)
    {
        auto due = false;

        while (! dueTimes.empty() && millisecondsUntil (dueTimes.front(), now) <= 0)
        {
            dueTimes.pop_front();
            due = true;
        }

        return due;
    }

    /** Milliseconds from now to the next reset, at least 1, or nothing while none waits. */
    std::optional<int> timeToNext (juce::uint32 now) const
    {
        if (dueTimes.empty())
            return std::nullopt;

        return juce::jmax (1, (int) millisecondsUntil (dueTimes.front(), now));
    }

private:
    // Signed, so a due time just past the counter's wrap still counts as later.
    static juce::int32 millisecondsUntil (juce::uint32 due, juce::uint32 now) { return (juce::int32) (due - now); }

    std::deque<juce::uint32> dueTimes;
};
