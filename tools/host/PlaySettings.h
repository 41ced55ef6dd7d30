#pragma once

#include "CommandLine.h"

#include <optional>

namespace CadrelleHost
{
    /** The transport's one time signature, 4/4, which the plug-in's bars assume as well. */
    constexpr int beatsPerBar = 4;

    /** The host's transport during `play`: a fixed tempo in 4/4 from a start position, with
        positions given in samples counted from the start of the first block.
        Plain data; any thread. */
    struct Transport
    {
        double bpm = 120.0;
        double sampleRate = 48000.0;
        double startBeat = 0.0;

        /** Beats (quarter notes) that pass in the given number of samples. */
        double beatsIn (double samples) const;

        /** The number of samples, rounded, that the given number of beats lasts. */
        juce::int64 samplesIn (double beats) const;

        double beatAt (juce::int64 sample) const { return startBeat + beatsIn ((double) sample); }
    };

    /** How `play` runs the transport. Plain data; any thread. */
    struct PlaySettings
    {
        Transport transport;
        int blockSize = 512;
        double lengthBeats = 0.0;

        /** 0: the state is restored on the main thread; else from a thread with this stack. */
        size_t stateRestoreStackBytes = 0;

        /** The samples the transport plays for, at least one. */
        juce::int64 getLengthInSamples() const;
    };

    /** Reads --bars or --beats (one of them is required), --start-beat, --bpm, --sample-rate,
        --block and --state-stack. On a value that is not a number or lies outside its range, returns nothing and
        says why in `error`. Any thread. */
    std::optional<PlaySettings> parsePlaySettings (const Invocation& invocation, juce::String& error);
}
