#pragma once

#include "CommandLine.h"

namespace CadrelleHost
{
    /** `run`: loads the plug-in from its VST3 bundle, restores --state, sets each --param and
        keeps the message loop running, so the plug-in's timers and file-based services work as
        in a host, for --seconds or until SIGTERM or SIGINT; then writes --save-state, destroys
        the instance normally and returns the process exit code.
        Message thread only. */
    int runRunCommand (const Invocation& invocation, const juce::File& pluginBundle);
}
