#include "BenchPlayHead.h"
#include "processor/CadrelleProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double sampleRate = 48000.0;

    /** One processor playing a section; the chords are long (steady) or change every block. */
    void playBlocks (benchmark::State& state, const juce::String& progression)
    {
        juce::MessageManager::getInstance();
        CadrelleProcessor processor;

        SectionMode::SectionData section;
        section.progression = progression;
        section.bassAddOctave = section.bassAddFifth = section.bodyWithShimmer = true;
        section.shimmerTopNote = section.shimmerColorNotes = true;
        SectionMode::SectionChain chain;
        chain.add (section);
        processor.setSectionChain (chain);

        while (processor.isRecompilePending())
            juce::Thread::sleep (1);

        const auto blockSize = (int) state.range (0);
        BenchPlayHead playHead;
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (16384);
        const auto beatsPerBlock = blockSize * 120.0 / (sampleRate * 60.0);

        for (auto _ : state)
        {
            midi.clear();
            processor.processBlock (audio, midi);
            playHead.ppq += beatsPerBlock;
        }

        processor.setPlayHead (nullptr);

        // Time per block divided by the block's real-time period.
        state.counters["fractionOfBlockPeriod"] = benchmark::Counter (blockSize / sampleRate,
                                                                     benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    void steadyPlaying (benchmark::State& state) { playBlocks (state, "Cmaj13#11:4"); }

    // 20-note chords (the seven-tone chord on four channels, with added octave, fifth and colours)
    // changing every 1/64 beat, so nearly every block has a chord change.
    void chordChanges (benchmark::State& state) { playBlocks (state, "Cmaj13#11:T2 Am13add11:T2 Dm13#11:T2 G13b9:T2"); }
}

BENCHMARK (steadyPlaying)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (chordChanges)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
