/*
 * Loads a plug-in in stages: the path must exist, it must look like a VST3 bundle, scanning it
 * must find a type, and an instance must be created. Each stage has its own error text, so the
 * message tells how far loading got. The instance belongs to the caller.
 */
#include "PluginLoader.h"

namespace CadrelleHost
{
    std::unique_ptr<juce::AudioPluginInstance> loadVst3Plugin (const juce::File& bundle,
                                                               double sampleRate,
                                                               int blockSize,
                                                               juce::String& errorMessage)
    {
        if (! bundle.exists())
        {
            errorMessage = "plug-in not found: " + bundle.getFullPathName();
            return nullptr;
        }

        juce::VST3PluginFormat format;

        if (! format.fileMightContainThisPluginType (bundle.getFullPathName()))
        {
            errorMessage = "not a VST3 bundle (a .vst3 folder is expected): " + bundle.getFullPathName();
            return nullptr;
        }

        // Owns the descriptions found by the scan, so the first one stays valid through the
        // creation and the error text below.
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, bundle.getFullPathName());

        if (types.isEmpty())
        {
            errorMessage = "no VST3 plug-in could be loaded from " + bundle.getFullPathName() + " (not built, or not a valid bundle)";
            return nullptr;
        }

        juce::String creationError;
        auto instance = format.createInstanceFromDescription (*types.getFirst(), sampleRate, blockSize, creationError);

        // The reason from the format is added only when it gave one. Without a failure
        // errorMessage is left as it was.
        if (instance == nullptr)
            errorMessage = "could not create \"" + types.getFirst()->name + "\" from " + bundle.getFullPathName()
                           + (creationError.isNotEmpty() ? ": " + creationError : juce::String());

        return instance;
    }
}
