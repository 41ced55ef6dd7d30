#pragma once

#include "PlaySettings.h"
#include "PlayedEvents.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace CadrelleHost
{
    /** The host's play head: a transport in 4/4 at a fixed tempo, moved between blocks.
        Whoever processes the blocks moves it and the plug-in reads it inside processBlock, so
        both happen on the same thread. */
    class TransportPlayHead final : public juce::AudioPlayHead
    {
    public:
        explicit TransportPlayHead (const Transport& transportToFollow);

        /** Puts the play head at a sample counted from the start of the first block. */
        void moveTo (juce::int64 sample, bool isPlaying);

        juce::Optional<PositionInfo> getPosition() const override;

    private:
        const Transport transport;
        const juce::int64 startTimeInSamples;
        juce::int64 position = 0;
        bool playing = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportPlayHead)
    };

    /** Plays the plug-in as a host does: prepares it, processes blocks of at most the settings'
        block size while the transport plays for the settings' length, then one block with the
        transport stopped where it ended, and releases it. Returns every MIDI message the plug-in
        put out. The blocks run one after another on the calling thread, as fast as the plug-in
        allows, in the offline mode a host renders a song to a file in: the plug-in takes up the
        values it was set and waits for its compile before each block, so the result does not
        depend on timing.
        Message thread only (it prepares and releases the plug-in). */
    PlayedEvents playTransport (juce::AudioPluginInstance& plugin, const PlaySettings& settings);
}
