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

    /** Hands a state file to the plug-in the way a host restores what a project holds, as the
        component's state inside the block of JUCE's VST3 hosting. A file that begins (blanks
        aside) with '<' is an XML document as savePluginState writes it and goes inside JUCE's
        binary wrapper; any other file is the raw block as a host stores it. Neither is parsed
        here: the plug-in judges the bytes itself. Fails only when the file cannot be read.
        With a stack size other than 0 the plug-in is restored from a thread of its own with
        that stack, as some hosts do; this thread keeps its message loop running meanwhile.
        Message thread only. */
    juce::Result restorePluginState (juce::AudioPluginInstance& plugin, const juce::File& file,
                                     size_t restoreThreadStackBytes, std::ostream& out);
}
