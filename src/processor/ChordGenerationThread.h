#pragma once

#include <juce_core/juce_core.h>

class CadrelleProcessor;

/** The background thread that turns recompile requests into compiled section banks.

    It sleeps on its wake event for up to 2 seconds at a time, checking after each time-out
    whether it must stop; requestRecompile and shutdown signal the event. The processor's
    constructor starts it first of what runs beside it, once the state and the first bank exist,
    and its destructor stops it first, before any member it reads dies.
*/
class ChordGenerationThread : public juce::Thread
{
public:
    explicit ChordGenerationThread (CadrelleProcessor& processorToCompileFor);
    ~ChordGenerationThread() override;

    /** Any thread. */
    void wake() { wakeEvent.signal(); }

    /** Message thread: asks the thread to exit, wakes it and waits for the compile under way to
        finish. A thread killed mid-compile would take the host down with it, however long a
        loaded machine makes that compile. */
    void shutdown();

private:
    void run() override;

    CadrelleProcessor& processor;
    juce::WaitableEvent wakeEvent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordGenerationThread)
};
