#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A host's play head at 120 beats per minute that a benchmark moves by hand. */
struct BenchPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (120.0);
        info.setPpqPosition (ppq);
        return info;
    }

    bool playing = true;
    double ppq = 0.0;
};
