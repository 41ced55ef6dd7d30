#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <ostream>

namespace CadrelleHost
{
    /** The plug-in's own saved state inside the block a host stores for a VST3 plug-in.
        JUCE's VST3 hosting wraps the component's and the edit controller's states, base64
        encoded, in a "VST3PluginState" document; the component's state holds what the
        plug-in's getStateInformation wrote. Empty when the block is not such a document.
        Any thread. */
    std::optional<juce::MemoryBlock> getComponentState (const juce::MemoryBlock& hostBlock);

    /** Asks the plug-in for its state as a host does and writes the plug-in's XML document to
        the file, or its raw bytes when the state is not XML; reports which to `out`.
        Message thread only. */
    juce::Result savePluginState (juce::AudioPluginInstance& plugin, const juce::File& file, std::ostream& out);

    /** Reads an XML state document (as savePluginState writes it) and hands it to the plug-in
        the way a host restores what it stored: in JUCE's binary wrapper as the component's
        state, inside the block of JUCE's VST3 hosting. The plug-in judges the document itself;
        this fails only when the file is missing or is not XML.
        Message thread only. */
    juce::Result restorePluginState (juce::AudioPluginInstance& plugin, const juce::File& file, std::ostream& out);
}
