/*
 * Keeps a loaded plug-in alive on a running message loop until a time limit passes or a signal
 * asks it to stop. The signal handler only sets a flag, which the loop checks between short
 * slices, so the saving and the clean-up happen in normal code after the loop. State is restored
 * before the parameters are set and saved once the loop has ended.
 */
#include "RunCommand.h"

#include "ParameterSettings.h"
#include "PluginLoader.h"
#include "SavedState.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <iostream>

namespace CadrelleHost
{
    namespace
    {
        // Handed to the plug-in when it is created; this command plays no transport, so there is
        // no option for either value.
        constexpr double sampleRate = 48000.0;
        constexpr int blockSize = 512;
        // How often the loop looks at the stop request and the clock.
        constexpr int dispatchSliceMs = 20;

        // A volatile sig_atomic_t is a type that a signal handler may write while the interrupted
        // code reads it.
        volatile std::sig_atomic_t stopRequested = 0;

        // Does nothing beyond setting the flag, because allocating, printing or calling the
        // plug-in is not allowed inside a signal handler.
        extern "C" void requestStop (int)
        {
            stopRequested = 1;
        }

        int fail (int exitCode, const juce::String& message)
        {
            std::cerr << "cadrelle-host: " << message << '\n';
            return exitCode;
        }

        // Without a time limit only the stop request ends the loop.
        void runMessageLoop (std::optional<double> seconds)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();

            while (stopRequested == 0)
            {
                // Checked before each slice, so --seconds 0 ends without dispatching anything, and
                // a longer run may overshoot its limit by about one slice.
                if (seconds.has_value() && juce::Time::getMillisecondCounterHiRes() - start >= *seconds * 1000.0)
                    break;

                juce::MessageManager::getInstance()->runDispatchLoopUntil (dispatchSliceMs);
            }
        }
    }

    int runRunCommand (const Invocation& invocation, const juce::File& pluginBundle)
    {
        // Stays empty when the option is not given, which means running until a signal arrives.
        std::optional<double> seconds;

        if (invocation.hasOption ("seconds"))
        {
            seconds = parseNumber (invocation.getOption ("seconds"));

            if (! seconds.has_value() || *seconds < 0.0)
                return fail (ExitCode::badUsage, "--seconds needs a number of seconds, 0 or more");
        }

        juce::String error;
        const auto parameterSettings = parseParameterSettings (invocation.getOptionValues ("param"), error);

        if (! parameterSettings.has_value())
            return fail (ExitCode::badUsage, error);

        // Installed before the plug-in loads, so a stop that arrives early still ends the run
        // the normal way, with the state saved and the instance destroyed.
        std::signal (SIGTERM, requestStop);
        std::signal (SIGINT, requestStop);

        // A signal during loading does not interrupt it; the flag stays set and the loop then ends
        // at its first check.
        auto plugin = loadVst3Plugin (pluginBundle, sampleRate, blockSize, error);

        if (plugin == nullptr)
            return fail (ExitCode::failure, error);

        std::cout << "plug-in: " << pluginBundle.getFullPathName() << '\n';

        // The stack size of 0 restores the state on this thread.
        if (invocation.hasOption ("state"))
            if (const auto restored = restorePluginState (*plugin, invocation.getFileOption ("state"), 0, std::cout); restored.failed())
                return fail (ExitCode::failure, restored.getErrorMessage());

        if (const auto applied = applyParameterSettings (*plugin, *parameterSettings, std::cout); applied.failed())
            return fail (ExitCode::badUsage, applied.getErrorMessage());

        // Flushed at once, so a process reading this output through a pipe can tell that the
        // plug-in is ready while the loop still runs.
        std::cout << "running: " << (seconds.has_value() ? juce::String (*seconds) + " s" : juce::String ("until SIGTERM")) << std::endl;
        runMessageLoop (seconds);
        std::cout << "stopped" << std::endl;

        if (invocation.hasOption ("save-state"))
            if (const auto saved = savePluginState (*plugin, invocation.getFileOption ("save-state"), std::cout); saved.failed())
                return fail (ExitCode::failure, saved.getErrorMessage());

        // Destroys the instance only now, after its state has been read, and while this thread can
        // still do the work.
        plugin.reset();
        return ExitCode::success;
    }
}
