/*
 * Entry point of the command-line host: it parses the arguments, settles on a plug-in bundle and
 * hands both to one command function, whose result becomes the exit code. Usage errors are
 * reported on stderr before X or JUCE is started. For shot, the atoms are made before the JUCE
 * initialiser and, being declared first, are destroyed after it.
 */
#include "CommandLine.h"
#include "InfoCommand.h"
#include "PlayCommand.h"
#include "ShotCommand.h"
#include "XWindowCapture.h"
#include "RunCommand.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <optional>

namespace
{
    // The plug-in built in the same build tree, when the build has one.
#ifdef CADRELLE_HOST_DEFAULT_PLUGIN
    const juce::String defaultPluginPath { CADRELLE_HOST_DEFAULT_PLUGIN };
#else
    const juce::String defaultPluginPath;
#endif
}

int main (int argc, char* argv[])
{
    using namespace CadrelleHost;

    const auto parsed = parseCommandLine (juce::StringArray (argv + 1, argc - 1));

    if (parsed.helpRequested)
    {
        std::cout << getUsage (defaultPluginPath);
        return ExitCode::success;
    }

    if (! parsed.invocation.has_value())
    {
        std::cerr << "cadrelle-host: " << parsed.error << "\n\n"
                  << getUsage (defaultPluginPath);
        return ExitCode::badUsage;
    }

    const auto& invocation = *parsed.invocation;

    // A --plugin option wins over the built-in path, so an empty default matters only without one.
    if (! invocation.hasOption ("plugin") && defaultPluginPath.isEmpty())
    {
        std::cerr << "cadrelle-host: this build has no plug-in of its own; give one with --plugin PATH\n";
        return ExitCode::badUsage;
    }

    const auto pluginBundle = invocation.hasOption ("plugin")
                                  ? invocation.getFileOption ("plugin")
                                  : juce::File (defaultPluginPath);

    // JUCE looks the window-manager atoms up once, as its message loop starts.
    std::optional<WindowManagerAtoms> atoms;

    // The && keeps emplace from running for other commands, so they need no X display at this
    // point.
    if (invocation.command == "shot" && ! atoms.emplace().isReady())
    {
        std::cerr << "cadrelle-host: no X display to open a window on; run it under xvfb-run\n";
        return ExitCode::failure;
    }

    // Hosting runs on the message thread, which this makes of the main thread.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    if (invocation.command == "play")
        return runPlayCommand (invocation, pluginBundle);

    if (invocation.command == "shot")
        return runShotCommand (invocation, pluginBundle);

    if (invocation.command == "run")
        return runRunCommand (invocation, pluginBundle);

    // Whatever command the parser let through besides the three above ends up here.
    return runInfoCommand (invocation, pluginBundle);
}
