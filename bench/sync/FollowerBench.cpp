#include "processor/CadrelleProcessor.h"
#include "sync/InstanceSync.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
    double percentile (std::vector<double> samples, double fraction)
    {
        std::sort (samples.begin(), samples.end());
        return samples[(size_t) std::min<double> ((double) samples.size() - 1.0, fraction * (double) samples.size())];
    }

    /** Points the plug-in's files at a scratch folder for the benchmark's lifetime. */
    struct ScratchAppData
    {
        ScratchAppData() { folder.createDirectory(); ::setenv ("VARNIK_APP_DATA_DIR", folder.getFullPathName().toRawUTF8(), 1); }
        ~ScratchAppData() { folder.deleteRecursively(); }
        const juce::File folder = juce::File::createTempFile ("cadrelle-bench");
    };

    CadrelleProcessor::PersistentState songOf32Sections (int variant)
    {
        const char* chords[] = { "Cmaj7", "Am7", "Dm9", "G13", "Em7b5", "A7b9", "Fmaj9#11", "G7sus4" };
        CadrelleProcessor::PersistentState state;
        state.sections = {};

        for (int s = 0; s < 32; ++s)
        {
            juce::StringArray tokens;

            for (int i = 0; i < 16; ++i)
                tokens.add (juce::String (chords[(i + s + variant) % 8]) + ":0.25");

            SectionMode::SectionData section;
            section.name = "Section " + juce::String (s + 1);
            section.progression = tokens.joinIntoString (" ");
            state.sections.add (section);
        }

        state.selectedSectionViewIndex = 0;
        return state;
    }

    // From an edit in the leader to the follower's state holding it, both processors in this
    // process with real timers: the leader's 300 ms publish coalescing, its compile, the
    // follower's 100 ms poll and parse. A hundred edits; counters in milliseconds.
    void leaderEditToFollowerState (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const ScratchAppData appData;
        CadrelleProcessor leader, follower;

        if (! leader.setSyncMode (InstanceSync::Mode::leader) || ! follower.setSyncMode (InstanceSync::Mode::follower))
            state.SkipWithError ("no leader and follower");

        std::vector<double> latencies;
        int edit = 0;

        for (auto _ : state)
        {
            const auto progression = "Cmaj7 Am7 Dm7 G7:" + juce::String (++edit % 8 + 1);
            const auto start = juce::Time::getMillisecondCounterHiRes();
            leader.setProgression (progression);

            while (follower.copyPersistentState().progression != progression && juce::Time::getMillisecondCounterHiRes() - start < 10000.0)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

            const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
            latencies.push_back (elapsed);
            state.SetIterationTime (elapsed / 1000.0);
        }

        state.counters["medianMs"] = percentile (latencies, 0.5);
        state.counters["p95Ms"] = percentile (latencies, 0.95);
        state.counters["maxMs"] = *std::max_element (latencies.begin(), latencies.end());
    }

    BENCHMARK (leaderEditToFollowerState)->UseManualTime()->Iterations (100)->Unit (benchmark::kMillisecond);

    // The message thread's part of following: a 32-section payload applied as a full
    // replacement (the two payloads alternate, so every apply changes the song).
    void followerAppliesPayload (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const ScratchAppData appData;
        CadrelleProcessor follower;
        follower.setSyncMode (InstanceSync::Mode::follower);

        InstanceSync::SharedPayloadBuilder builder;
        const juce::var payloads[] = { builder.build (songOf32Sections (0), nullptr, false), builder.build (songOf32Sections (1), nullptr, false) };
        int next = 0;

        for (auto _ : state)
            follower.getInstanceSync().applyFollowerSnapshot ({ 0, payloads[next++ % 2], {} });
    }

    BENCHMARK (followerAppliesPayload)->Unit (benchmark::kMicrosecond);
}
