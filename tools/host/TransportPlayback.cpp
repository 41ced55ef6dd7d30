/*
 * Renders a plug-in offline, block by block, and collects the MIDI it puts out. playTransport
 * moves the play head before each block, the plug-in reads it back through getPosition during
 * processBlock, and the block's events are stored relative to the first sample of the run. A final
 * block with the transport stopped follows.
 */
#include "TransportPlayback.h"

#include <algorithm>
#include <cmath>

namespace CadrelleHost
{
    namespace
    {
        void processBlock (juce::AudioPluginInstance& plugin,
                           juce::AudioBuffer<float>& audio,
                           int numSamples,
                           juce::MidiBuffer& midi,
                           juce::int64 blockStart,
                           PlayedEvents& events)
        {
            // The plug-in sees a buffer of exactly this block's length, as a host's last and
            // shorter block would be.
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), numSamples);
            // The block shares its memory with the buffer used for each round, which still holds
            // the previous output, so audio and MIDI both start out empty.
            block.clear();
            midi.clear();
            plugin.processBlock (block, midi);
            appendBlockEvents (midi, blockStart, events);
        }
    }

    TransportPlayHead::TransportPlayHead (const Transport& transportToFollow)
        : transport (transportToFollow)
        , startTimeInSamples (transportToFollow.samplesIn (transportToFollow.startBeat))
    {
    }

    void TransportPlayHead::moveTo (juce::int64 sample, bool isPlaying)
    {
        position = sample;
        playing = isPlaying;
    }

    juce::Optional<juce::AudioPlayHead::PositionInfo> TransportPlayHead::getPosition() const
    {
        const auto ppq = transport.beatAt (position);
        // At beat 9.5 in 4/4, floor (9.5 / 4) is bar 2, which starts at beat 8.
        const auto bar = std::floor (ppq / (double) beatsPerBar);
        // Adds the start beat's offset, so that time and beats agree when the transport does not
        // start at beat 0.
        const auto timeInSamples = startTimeInSamples + position;

        PositionInfo info;
        info.setBpm (transport.bpm);
        info.setTimeSignature (TimeSignature { beatsPerBar, 4 });
        info.setPpqPosition (ppq);
        info.setPpqPositionOfLastBarStart (bar * (double) beatsPerBar);
        info.setBarCount ((juce::int64) bar);
        info.setTimeInSamples (timeInSamples);
        info.setTimeInSeconds ((double) timeInSamples / transport.sampleRate);
        info.setIsPlaying (playing);
        info.setIsRecording (false);
        info.setIsLooping (false);
        return info;
    }

    PlayedEvents playTransport (juce::AudioPluginInstance& plugin, const PlaySettings& settings)
    {
        // processBlock uses one buffer for input and output, so it needs room for the larger of
        // the two.
        const auto numChannels = std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
        const auto length = settings.getLengthInSamples();

        juce::AudioBuffer<float> audio (numChannels, settings.blockSize);
        juce::MidiBuffer midi;
        TransportPlayHead playHead (settings.transport);
        PlayedEvents events;

        // A render to a file, as a host bounces one: the plug-in then plays the state it was
        // given and the values it was set, whatever the machine's load.
        plugin.setNonRealtime (true);
        plugin.setPlayHead (&playHead);
        plugin.prepareToPlay (settings.transport.sampleRate, settings.blockSize);

        for (juce::int64 blockStart = 0; blockStart < length; blockStart += settings.blockSize)
        {
            playHead.moveTo (blockStart, true);
            // The last block covers only what is left: 1000 samples in blocks of 512 are played as
            // 512 and 488.
            processBlock (plugin, audio, (int) std::min<juce::int64> (settings.blockSize, length - blockStart), midi, blockStart, events);
        }

        playHead.moveTo (length, false);
        // A full block even when the last playing one was shorter; its events count from length.
        processBlock (plugin, audio, settings.blockSize, midi, length, events);

        plugin.releaseResources();
        // The play head is a local variable, so the plug-in must let go of it before this function
        // returns.
        plugin.setPlayHead (nullptr);
        return events;
    }
}
