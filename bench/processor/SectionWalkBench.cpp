#include "BenchPlayHead.h"
#include "processor/CadrelleProcessor.h"
#include "processor/SectionWalk.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 64;

    /** The first block after the host prepared again and relocated: the walk goes from where the
        section last began to the new position. Argument: the beat relocated to; the progression
        is empty or two bars long.
    */
    void relocatedBlock (benchmark::State& state, const char* progression)
    {
        juce::MessageManager::getInstance();
        CadrelleProcessor processor;

        SectionMode::SectionData section;
        section.progression = progression;
        SectionMode::SectionChain chain;
        chain.add (section);
        processor.setSectionChain (chain);

        while (processor.isRecompilePending())
            juce::Thread::sleep (1);

        BenchPlayHead playHead;
        processor.setPlayHead (&playHead);
        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (2048);

        const auto run = [&] (double ppq, bool playing)
        {
            playHead.ppq = ppq;
            playHead.playing = playing;
            midi.clear();
            processor.processBlock (audio, midi);
        };

        for (auto _ : state)
        {
            state.PauseTiming();
            run (0.0, false);
            run (0.0, true);
            processor.prepareToPlay (sampleRate, blockSize);
            state.ResumeTiming();

            run ((double) state.range (0), true);
        }

        processor.setPlayHead (nullptr);

        // Time per block divided by the block's real-time period.
        state.counters["fractionOfBlockPeriod"] = benchmark::Counter (blockSize / sampleRate,
                                                                     benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    void emptyLoopedSection (benchmark::State& state) { relocatedBlock (state, ""); }
    void twoBarLoopedSection (benchmark::State& state) { relocatedBlock (state, "C:1 G:1"); }

    /** The walk alone, advancing through full and empty sections or looping an empty one. */
    void walkTo (benchmark::State& state, std::vector<double> lengths, bool advance)
    {
        const auto lengthOf = [&lengths] (int i) { return lengths[(size_t) i]; };

        for (auto _ : state)
        {
            SectionWalk::Position position;
            benchmark::DoNotOptimize (SectionWalk::walkTo (position, (double) state.range (0), (int) lengths.size(), advance, lengthOf));
            benchmark::DoNotOptimize (position);
        }
    }

    void walkAdvancingThroughEmptyAndFullSections (benchmark::State& state) { walkTo (state, { 16.0, 0.0, 8.0, 0.0, 4.0 }, true); }
    void walkLoopingAnEmptySection (benchmark::State& state) { walkTo (state, { 0.0 }, false); }
}

BENCHMARK (emptyLoopedSection)->Arg (4)->Arg (4000)->Arg (1000000)->Unit (benchmark::kMicrosecond);
BENCHMARK (twoBarLoopedSection)->Arg (4)->Arg (4000)->Arg (1000000)->Unit (benchmark::kMicrosecond);
BENCHMARK (walkAdvancingThroughEmptyAndFullSections)->Arg (4)->Arg (4000)->Arg (1000000);
BENCHMARK (walkLoopingAnEmptySection)->Arg (4)->Arg (4000)->Arg (1000000);
