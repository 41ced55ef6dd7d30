#include "BenchProjects.h"
#include "processor/CadrelleProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace
{
    /** A processor holding 32 sections and a bridge on it in a scratch folder, with what an
        MCP server needs to write requests to it.
    */
    struct BridgeOn32Sections
    {
        explicit BridgeOn32Sections (benchmark::State& state)
        {
            if (const auto fault = processor.applyPortableProject (BenchProjects::projectOf32Sections (16)); fault.isNotEmpty())
                state.SkipWithError (fault.toRawUTF8());

            auto config = processor.makeMcpBridgeConfig();
            config.instancesDirectory = root;
            bridge = std::make_unique<varnik::McpPluginBridge> (std::move (config));
            bridge->start();
        }

        ~BridgeOn32Sections()
        {
            bridge.reset();
            root.deleteRecursively();
        }

        juce::File requests() const { return bridge->getInstanceFolder().getChildFile ("requests"); }
        juce::File responses() const { return bridge->getInstanceFolder().getChildFile ("responses"); }

        /** Writes a finished request file the way a server does: staged, then renamed. */
        void drop (const juce::String& id, const juce::String& operation, const juce::var& project = {})
        {
            auto* request = new juce::DynamicObject();
            request->setProperty ("format", "varnik-mcp-request");
            request->setProperty ("version", 1);
            request->setProperty ("requestId", id);
            request->setProperty ("instanceId", bridge->getInstanceId());
            request->setProperty ("operation", operation);
            request->setProperty ("createdAtMs", juce::Time::currentTimeMillis());
            request->setProperty ("expiresAtMs", juce::Time::currentTimeMillis() + 600000);

            if (project.isObject())
                request->setProperty ("project", project);

            const auto staged = requests().getChildFile (id + ".tmp");
            staged.replaceWithText (juce::JSON::toString (juce::var (request), true));
            staged.moveFileTo (requests().getChildFile (id + ".json"));
        }

        const juce::ScopedJuceInitialiser_GUI juce;
        CadrelleProcessor processor;
        const juce::File root = juce::File::createTempFile ("mcp-bench");
        std::unique_ptr<varnik::McpPluginBridge> bridge;
    };

    // What a client waits from dropping a request to reading its answer, with the bridge on its
    // own 100 ms timer: the distribution is set by where in the tick the request lands.
    void requestRoundTripThroughFiles (benchmark::State& state)
    {
        BridgeOn32Sections setup (state);
        std::vector<double> waitsMs;
        juce::Random placement (42);
        int count = 0;

        for (auto _ : state)
        {
            // A server writes whenever it likes, not just after the last answer.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (placement.nextInt (100));

            const auto id = "r" + juce::String (++count);
            const auto response = setup.responses().getChildFile (id + ".json");
            const auto start = juce::Time::getMillisecondCounterHiRes();
            setup.drop (id, "get_json");

            while (! response.existsAsFile())
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

            const auto waited = juce::Time::getMillisecondCounterHiRes() - start;
            waitsMs.push_back (waited);
            state.SetIterationTime (waited / 1000.0);
            response.deleteFile();
        }

        std::sort (waitsMs.begin(), waitsMs.end());
        const auto at = [&waitsMs] (double fraction) { return waitsMs[(size_t) (fraction * (double) (waitsMs.size() - 1))]; };
        state.counters["p10_ms"] = at (0.1);
        state.counters["p50_ms"] = at (0.5);
        state.counters["p90_ms"] = at (0.9);
        state.counters["max_ms"] = waitsMs.back();
    }

    // One tick with a full batch waiting, answered whole: 32 requests of one kind.
    void tickAnswering32 (benchmark::State& state, const juce::String& operation)
    {
        BridgeOn32Sections setup (state);
        setup.bridge->tickBudgetMs = std::numeric_limits<juce::int64>::max();
        const auto project = setup.processor.exportPortableProject();
        int count = 0;

        for (auto _ : state)
        {
            state.PauseTiming();

            for (int i = 0; i < 32; ++i)
                setup.drop ("r" + juce::String (++count), operation, operation == "validate_json" ? project : juce::var());

            state.ResumeTiming();
            setup.bridge->timerCallback();
            state.PauseTiming();

            for (const auto& answered : setup.responses().findChildFiles (juce::File::findFiles, false, "*.json"))
                answered.deleteFile();

            state.ResumeTiming();
        }
    }

    void tickAnswering32GetJson (benchmark::State& state) { tickAnswering32 (state, "get_json"); }

    int countFiles (const juce::File& folder)
    {
        return folder.getNumberOfChildFiles (juce::File::findFiles, "*.json");
    }

    void dropGetJsonBurst (BridgeOn32Sections& setup, int burst, int& count)
    {
        for (int i = 0; i < burst; ++i)
        {
            // Zero-padded, so the bridge's name order is the order they were filed in.
            setup.drop ("r" + juce::String (++count).paddedLeft ('0', 8), "get_json");
        }
    }

    // A burst of get_json requests answered by ticks run back to back: how long the longest
    // tick held the message thread, the window's thread in a host.
    void burstOfGetJsonLongestTick (benchmark::State& state)
    {
        BridgeOn32Sections setup (state);
        const auto burst = (int) state.range (0);
        double longestMs = 0.0;
        int ticks = 0, bursts = 0, count = 0;

        for (auto _ : state)
        {
            state.PauseTiming();
            dropGetJsonBurst (setup, burst, count);
            state.ResumeTiming();

            while (countFiles (setup.requests()) > 0)
            {
                const auto start = juce::Time::getMillisecondCounterHiRes();
                setup.bridge->timerCallback();
                longestMs = std::max (longestMs, juce::Time::getMillisecondCounterHiRes() - start);
                ++ticks;
            }

            state.PauseTiming();
            ++bursts;

            for (const auto& answered : setup.responses().findChildFiles (juce::File::findFiles, false, "*.json"))
                answered.deleteFile();

            state.ResumeTiming();
        }

        state.counters["longest_tick_ms"] = longestMs;
        state.counters["ticks_per_burst"] = (double) ticks / (double) std::max (1, bursts);
    }

    // The same burst with the bridge on its own timer, as in a host: requests answered per
    // second from the moment they are filed until the last answer is written.
    void burstOfGetJsonThroughput (benchmark::State& state)
    {
        BridgeOn32Sections setup (state);
        const auto burst = (int) state.range (0);
        double seconds = 0.0;
        int count = 0, bursts = 0;

        for (auto _ : state)
        {
            dropGetJsonBurst (setup, burst, count);
            const auto start = juce::Time::getMillisecondCounterHiRes();

            // Answered in name order, so the last name's answer comes last; looking for one file
            // keeps the loop from costing the bridge's thread more than the bridge itself.
            const auto last = setup.responses().getChildFile ("r" + juce::String (count).paddedLeft ('0', 8) + ".json");

            while (! last.existsAsFile())
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

            const auto took = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
            state.SetIterationTime (took);
            seconds += took;
            ++bursts;

            for (const auto& answered : setup.responses().findChildFiles (juce::File::findFiles, false, "*.json"))
                answered.deleteFile();
        }

        state.counters["requests_per_s"] = (double) (burst * bursts) / seconds;
    }
    void tickAnswering32ValidateJson (benchmark::State& state) { tickAnswering32 (state, "validate_json"); }
}

BENCHMARK (requestRoundTripThroughFiles)->Iterations (60)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (tickAnswering32GetJson)->Unit (benchmark::kMillisecond);
BENCHMARK (tickAnswering32ValidateJson)->Unit (benchmark::kMillisecond);
BENCHMARK (burstOfGetJsonLongestTick)->Arg (32)->Arg (200)->Iterations (3)->Unit (benchmark::kMillisecond);
BENCHMARK (burstOfGetJsonThroughput)->Arg (200)->Iterations (10)->UseManualTime()->Unit (benchmark::kMillisecond);
