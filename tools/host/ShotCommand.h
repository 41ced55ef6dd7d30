#pragma once

#include "CommandLine.h"

namespace CadrelleHost
{
    /** `shot`: opens the plug-in's editor through its VST3 bundle in a real window, as a host
        does, and once it has painted writes the window's pixels as a PNG. The plug-in's
        settings live in a scratch application-data folder seeded with the theme asked for,
        scale 1.0 and OpenGL off; the user's own settings are never read or written. Needs an
        X display (xvfb-run). Returns the process exit code.
        Message thread only. */
    int runShotCommand (const Invocation& invocation, const juce::File& pluginBundle);
}
