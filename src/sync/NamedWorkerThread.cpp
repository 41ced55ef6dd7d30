/*
 * Runs jobs one at a time on its own thread, popping each under queueLock but calling it outside,
 * so a running job never blocks addJob.
 */
#include "NamedWorkerThread.h"

NamedWorkerThread::NamedWorkerThread (const juce::String& name)
    : juce::Thread (name)
{
    startThread();
}

NamedWorkerThread::~NamedWorkerThread()
{
    removeAllJobs();
    signalThreadShouldExit();
    // run() may be asleep in an endless wait on this event; without the signal stopThread (-1)
    // would never return.
    jobAdded.signal();
    stopThread (-1);
}

void NamedWorkerThread::addJob (std::function<void()> job)
{
    {
        const juce::ScopedLock lock (queueLock);
        queue.push_back (std::move (job));
    }

    jobAdded.signal();
}

void NamedWorkerThread::removeAllJobs()
{
    const juce::ScopedLock lock (queueLock);
    queue.clear();
}

void NamedWorkerThread::run()
{
    while (! threadShouldExit())
    {
        std::function<void()> job;

        {
            const juce::ScopedLock lock (queueLock);

            if (! queue.empty())
            {
                job = std::move (queue.front());
                queue.pop_front();
            }
        }

        if (job)
            job();
        else
            jobAdded.wait (-1);
    }
}
