// The main of the tests that play a host building plug-ins on its own thread. JUCE's Linux plug-in
// client runs the message loop on a thread of its own, and the host calls the plug-in from
// another: here the thread that runs main, and so every test, is the host's.

#include "io/ScopedAppDataFolder.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

namespace
{
    /** Takes the message manager over and dispatches until it is told to quit, as the plug-in
        client's message thread does.
    */
    class PluginMessageThread : private juce::Thread
    {
    public:
        PluginMessageThread()
            : juce::Thread ("Plug-in message thread")
        {
            startThread();
            running.wait (-1);
        }

        ~PluginMessageThread() override
        {
            juce::MessageManager::getInstance()->stopDispatchLoop();
            stopThread (-1);
        }

    private:
        void run() override
        {
            juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
            running.signal();
            juce::MessageManager::getInstance()->runDispatchLoop();
        }

        juce::WaitableEvent running;

        JUCE_DECLARE_NON_COPYABLE (PluginMessageThread)
    };
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Set before any other thread runs: the environment is no place for two threads at once.
    const ScopedAppDataFolder appData;

    // In the order the plug-in client holds them: JUCE is initialised on the host's thread, then
    // the message thread takes over, and goes first at the end.
    const juce::ScopedJuceInitialiser_GUI juce;
    const PluginMessageThread messageThread;
    return RUN_ALL_TESTS();
}
