#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

/** How tests wait for what another thread, a timer or another process brings: for the condition
    they assert, bounded far beyond what it needs. A loaded machine may hold any thread back for
    seconds, and only a failing test spends the bound.
*/
namespace TestWaits
{
    /** The bound of every wait for something that happens without the test's doing. */
    inline constexpr int patientMs = 30000;

    /** The bound of a wait for a program in another process, start-up included. */
    inline constexpr int patientChildProcessMs = 4 * patientMs;

    /** Message thread: runs the message loop until the condition holds or limitMs passed;
        returns the condition.
    */
    template <typename Condition>
    bool runMessagesUntil (Condition&& condition, int limitMs = patientMs)
    {
        const auto start = juce::Time::getMillisecondCounter();

        while (! condition() && juce::Time::getMillisecondCounter() - start < (juce::uint32) limitMs)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        return condition();
    }

    /** Any thread: sleeps until the condition holds or limitMs passed, without running the
        message loop; returns the condition.
    */
    template <typename Condition>
    bool sleepUntil (Condition&& condition, int limitMs = patientMs)
    {
        const auto start = juce::Time::getMillisecondCounter();

        while (! condition() && juce::Time::getMillisecondCounter() - start < (juce::uint32) limitMs)
            juce::Thread::sleep (1);

        return condition();
    }

    /** Message thread: runs the message loop until every message posted before the call has
        been handled, and the messages those post in turn, a few deep; false only when that
        outlasted the bound.
    */
    inline bool runPostedMessages()
    {
        for (int depth = 0; depth < 3; ++depth)
        {
            auto reached = std::make_shared<std::atomic<bool>> (false);
            juce::MessageManager::callAsync ([reached] { *reached = true; });

            if (! runMessagesUntil ([&reached] { return reached->load(); }))
                return false;
        }

        return true;
    }
}
