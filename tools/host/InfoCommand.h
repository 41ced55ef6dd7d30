#pragma once

#include "CommandLine.h"

namespace CadrelleHost
{
    /** `info`: loads the plug-in from its VST3 bundle and prints what a host sees of it (name,
        buses, MIDI flags, tail, programs, one line per parameter), then writes its saved state
        when --save-state is given. Returns the process exit code.
        Message thread only. */
    int runInfoCommand (const Invocation& invocation, const juce::File& pluginBundle);
}
