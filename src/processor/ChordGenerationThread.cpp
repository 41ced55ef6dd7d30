/*
 * Sleeps until woken, then has the processor compile and publish; wakes arriving during a compile
 * merge into one further round.
 */
#include "ChordGenerationThread.h"
#include "CadrelleProcessor.h"

namespace
{
    constexpr int wakeTimeoutMs = 2000;
}

ChordGenerationThread::ChordGenerationThread (CadrelleProcessor& processorToCompileFor)
    : juce::Thread ("ChordGenerationThread")
    , processor (processorToCompileFor)
{
}

ChordGenerationThread::~ChordGenerationThread()
{
    shutdown();
}

void ChordGenerationThread::shutdown()
{
    // The exit flag goes up before the signal, so the woken loop sees it and skips compiling.
    signalThreadShouldExit();
    wakeEvent.signal();
    stopThread (-1);
}

void ChordGenerationThread::run()
{
    while (! threadShouldExit())
    {
        if (! wakeEvent.wait (wakeTimeoutMs) || threadShouldExit())
            continue;

        processor.compileAndPublishLatest();
    }
}
