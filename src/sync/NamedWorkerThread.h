#pragma once

#include <juce_core/juce_core.h>

#include <deque>
#include <functional>

/** One background thread with a name of its own that runs queued jobs in order. JUCE's
    ThreadPool names every thread "Pool"; a debugger or a process list should show what this
    thread is for.

    Any thread may add or clear jobs; the destructor (on the owner's thread) waits for a
    running job to finish and drops the queued ones. The thread starts as the constructor's last
    step, when every member it reads is whole; final, so no derived part can still be missing.
*/
class NamedWorkerThread final : private juce::Thread
{
public:
    explicit NamedWorkerThread (const juce::String& name);
    ~NamedWorkerThread() override;

    void addJob (std::function<void()> job);

    /** Drops the jobs that have not started; a running one finishes. */
    void removeAllJobs();

private:
    void run() override;

    juce::CriticalSection queueLock;
    std::deque<std::function<void()>> queue;
    juce::WaitableEvent jobAdded;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NamedWorkerThread)
};
