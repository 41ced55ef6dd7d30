#include "BenchProjects.h"
#include "processor/CadrelleProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
    // Every request refreshes the snapshot several times: export, canonical form, text and digest.
    void refreshSnapshotOf32Sections (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        CadrelleProcessor processor;

        if (const auto fault = processor.applyPortableProject (BenchProjects::projectOf32Sections ((int) state.range (0))); fault.isNotEmpty())
            state.SkipWithError (fault.toRawUTF8());

        const auto root = juce::File::createTempFile ("mcp-bench");
        auto config = processor.makeMcpBridgeConfig();
        config.instancesDirectory = root;

        {
            varnik::McpPluginBridge bridge (std::move (config));

            for (auto _ : state)
                if (const auto refreshed = bridge.refreshCurrentSnapshot(); refreshed.failed())
                    state.SkipWithError (refreshed.getErrorMessage().toRawUTF8());

            state.counters["projectBytes"] = (double) bridge.getCurrentSnapshot().canonicalJson.getNumBytesAsUTF8();
        }

        root.deleteRecursively();
    }
}

BENCHMARK (refreshSnapshotOf32Sections)->Arg (16)->Arg (256)->Unit (benchmark::kMillisecond);
