#pragma once

#include <juce_core/juce_core.h>

namespace varnik::platform
{
    /** The version of the application the plug-in runs in, as its bundle states it (the short
        version string, else the bundle version), unfiltered; empty where the platform keeps no
        such record or none is found. Any thread.
    */
    juce::String hostApplicationVersion();
}
