#include "SyncBenchSupport.h"

#include "processor/CadrelleProcessor.h"
#include "sync/InstanceSync.h"

namespace
{
    // From an edit in the leader to the follower's state holding it, both processors in this
    // process with real timers: the leader's 300 ms publish coalescing, its compile, the
    // follower's 100 ms poll and parse. A hundred edits; counters in milliseconds.
    void leaderEditToFollowerState (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const SyncBenchSupport::ScratchAppData appData;
        CadrelleProcessor leader, follower;

        if (! leader.setSyncMode (InstanceSync::Mode::leader) || ! follower.setSyncMode (InstanceSync::Mode::follower))
            state.SkipWithError ("no leader and follower");

        const auto progressionOfEdit = [] (int edit) { return "Cmaj7 Am7 Dm7 G7:" + juce::String (edit % 8 + 1); };
        SyncBenchSupport::measureEditLatencies (
            state,
            [&] (int edit) { leader.setProgression (progressionOfEdit (edit)); },
            [&] (int edit) { return follower.copyPersistentState().progression == progressionOfEdit (edit); });
    }

    BENCHMARK (leaderEditToFollowerState)->UseManualTime()->Iterations (100)->Unit (benchmark::kMillisecond);

    // The message thread's part of following: a 32-section payload applied as a full
    // replacement (the two payloads alternate, so every apply changes the song).
    void followerAppliesPayload (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const SyncBenchSupport::ScratchAppData appData;
        CadrelleProcessor follower;
        follower.setSyncMode (InstanceSync::Mode::follower);

        InstanceSync::SharedPayloadBuilder builder;
        const juce::var payloads[] = { builder.build (SyncBenchSupport::songOf32Sections (16, 0), nullptr, false),
                                       builder.build (SyncBenchSupport::songOf32Sections (16, 1), nullptr, false) };
        int next = 0;

        for (auto _ : state)
            follower.getInstanceSync().applyFollowerSnapshot ({ 0, payloads[next++ % 2], {} });
    }

    BENCHMARK (followerAppliesPayload)->Unit (benchmark::kMicrosecond);
}
