#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace CadrelleHost
{
    /** Loads a plug-in from its VST3 bundle the way a host does: the bundle is scanned for the
        plug-in types it holds and the first one is instantiated through JUCE's VST3 hosting.
        On failure returns null and says why in errorMessage.
        Message thread only (VST3 creation and state calls must run there). */
    std::unique_ptr<juce::AudioPluginInstance> loadVst3Plugin (const juce::File& bundle,
                                                               double sampleRate,
                                                               int blockSize,
                                                               juce::String& errorMessage);
}
