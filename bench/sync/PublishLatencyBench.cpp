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

    // From an edit on the message thread to the leader file that carries it, with real timers.
    // The 300 ms publish coalescing dominates on purpose: a burst of edits becomes one write.
    // Each iteration is one edit; the counters give the distribution in milliseconds.
    void editToLeaderFile (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const auto appData = juce::File::createTempFile ("cadrelle-bench");
        appData.createDirectory();
        ::setenv ("VARNIK_APP_DATA_DIR", appData.getFullPathName().toRawUTF8(), 1);

        {
            CadrelleProcessor processor;

            if (! processor.setSyncMode (InstanceSync::Mode::leader))
                state.SkipWithError ("could not lead");

            auto& coordinator = processor.getInstanceSync().getCoordinator();
            std::vector<double> latencies;
            int edit = 0;

            for (auto _ : state)
            {
                const auto progression = "Cmaj7 Am7 Dm7 G7:" + juce::String (++edit % 4 + 1);
                const auto start = juce::Time::getMillisecondCounterHiRes();
                processor.setProgression (progression);

                while (coordinator.readLeaderFile().payload["progression"].toString() != progression
                       && juce::Time::getMillisecondCounterHiRes() - start < 10000.0)
                    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

                const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
                latencies.push_back (elapsed);
                state.SetIterationTime (elapsed / 1000.0);
            }

            state.counters["medianMs"] = percentile (latencies, 0.5);
            state.counters["p95Ms"] = percentile (latencies, 0.95);
            state.counters["maxMs"] = *std::max_element (latencies.begin(), latencies.end());
        }

        appData.deleteRecursively();
    }

    BENCHMARK (editToLeaderFile)->UseManualTime()->Iterations (40)->Unit (benchmark::kMillisecond);
}
