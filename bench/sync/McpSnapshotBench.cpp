#include "BenchProjects.h"
#include "processor/CadrelleProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
    /** Runs body with a bridge on a processor holding 32 sections of the given size. When
        contentMovesEachExport is set, every other export differs, so each refresh pays for the
        digest as well.
    */
    template <typename Body>
    void withBridgeOn32Sections (benchmark::State& state, bool contentMovesEachExport, Body&& body)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        CadrelleProcessor processor;

        if (const auto fault = processor.applyPortableProject (BenchProjects::projectOf32Sections ((int) state.range (0))); fault.isNotEmpty())
            state.SkipWithError (fault.toRawUTF8());

        const auto root = juce::File::createTempFile ("mcp-bench");
        auto config = processor.makeMcpBridgeConfig();
        config.instancesDirectory = root;

        if (contentMovesEachExport)
        {
            // The state does not move, so the revision would keep the first export.
            config.stateRevision = nullptr;
            config.exportJson = [&processor, flip = false]() mutable
            {
                auto project = processor.exportPortableProject();
                flip = ! flip;
                project.getDynamicObject()->setProperty ("sectionPlaybackMode", flip ? "advanceSections" : "loopSection");
                return project;
            };
        }

        {
            varnik::McpPluginBridge bridge (std::move (config));
            bridge.start();
            body (bridge);
            state.counters["projectBytes"] = (double) bridge.getCurrentSnapshot().canonicalJson.getNumBytesAsUTF8();
        }

        root.deleteRecursively();
    }

    // Every request refreshes the snapshot several times; while the processor's state stands
    // still, the kept export serves them.
    void refreshUnchangedSnapshotOf32Sections (benchmark::State& state)
    {
        withBridgeOn32Sections (state, false, [&] (varnik::McpPluginBridge& bridge)
        {
            for (auto _ : state)
                benchmark::DoNotOptimize (bridge.refreshCurrentSnapshot());
        });
    }

    void refreshChangedSnapshotOf32Sections (benchmark::State& state)
    {
        withBridgeOn32Sections (state, true, [&] (varnik::McpPluginBridge& bridge)
        {
            for (auto _ : state)
                benchmark::DoNotOptimize (bridge.refreshCurrentSnapshot());
        });
    }
}

BENCHMARK (refreshUnchangedSnapshotOf32Sections)->Arg (16)->Arg (256)->Unit (benchmark::kMillisecond);
BENCHMARK (refreshChangedSnapshotOf32Sections)->Arg (16)->Arg (256)->Unit (benchmark::kMillisecond);
