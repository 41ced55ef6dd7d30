#include "SyncBenchSupport.h"

#include "processor/CadrelleProcessor.h"
#include "sync/InstanceSync.h"

namespace
{
    juce::String progressionOfEdit (int edit)
    {
        return "Cmaj7 Am7 Dm7 G7:" + juce::String (edit % 4 + 1);
    }

    // From an edit on the message thread to the leader file that carries it, with real timers.
    // The 300 ms publish coalescing dominates on purpose: a burst of edits becomes one write.
    void editToLeaderFile (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const SyncBenchSupport::ScratchAppData appData;
        CadrelleProcessor processor;

        if (! processor.setSyncMode (InstanceSync::Mode::leader))
            state.SkipWithError ("could not lead");

        auto& coordinator = processor.getInstanceSync().getCoordinator();
        SyncBenchSupport::measureEditLatencies (
            state,
            [&] (int edit) { processor.setProgression (progressionOfEdit (edit)); },
            [&] (int edit) { return coordinator.readLeaderFile().payload["progression"].toString() == progressionOfEdit (edit); });
    }

    BENCHMARK (editToLeaderFile)->UseManualTime()->Iterations (40)->Unit (benchmark::kMillisecond);
}
