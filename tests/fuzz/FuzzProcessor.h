#pragma once

#include "processor/CadrelleProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace FuzzSupport
{
    /** One processor for the whole run, made on first use on the fuzzing thread, which thereby
        becomes its message thread. The kit's files go to a folder of their own, removed at exit.
        Neither JUCE nor the processor is ever shut down: static destructors at exit run in an
        order JUCE's own shutdown cannot follow.
    */
    inline CadrelleProcessor& processor()
    {
        struct AppDataFolder
        {
            AppDataFolder()
            {
                folder.createDirectory();
                ::setenv ("VARNIK_APP_DATA_DIR", folder.getFullPathName().toRawUTF8(), 1);
            }

            ~AppDataFolder() { folder.deleteRecursively(); }

            const juce::File folder = juce::File::createTempFile ("cadrelle-fuzz");
        };

        static const AppDataFolder appData;
        static const auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
        static auto* instance = new CadrelleProcessor();
        juce::ignoreUnused (appData, initialiser);
        return *instance;
    }

    /** Waits for the compile an input asked for: one still running when the next input starts
        would make runs differ, and one running at exit reads what exit frees.
    */
    inline void waitForCompile (const CadrelleProcessor& processor)
    {
        while (processor.isRecompilePending())
            std::this_thread::sleep_for (std::chrono::microseconds (50));
    }
}
