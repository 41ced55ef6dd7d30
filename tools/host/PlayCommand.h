#pragma once

#include "CommandLine.h"

namespace CadrelleHost
{
    /** `play`: loads the plug-in from its VST3 bundle, restores --state, sets each --param,
        lets the plug-in's message thread and background compile settle, plays the transport
        (see playTransport) and prints a summary; then writes --midi, --events and --save-state.
        Returns the process exit code.
        Message thread only. */
    int runPlayCommand (const Invocation& invocation, const juce::File& pluginBundle);
}
