#include "SyncBenchSupport.h"

#include "io/JsonText.h"
#include "processor/CadrelleProcessor.h"
#include "sync/InstanceSync.h"

#include <benchmark/benchmark.h>

namespace
{
    // Message thread: the object tree of one publish. Cold renders every section's notes; warm
    // finds all of them in the layer cache of the previous build.
    void buildSnapshotOnMessageThread (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        CadrelleProcessor processor;
        processor.resetToPersistentState (SyncBenchSupport::songOf32Sections (64), CadrelleProcessor::RuntimeSyncFields::keep);

        if (! SyncBenchSupport::waitForBank (processor))
            state.SkipWithError ("no compiled bank");

        const auto cold = state.range (0) == 0;
        const auto songState = processor.copyPersistentState();
        const auto bank = processor.getActiveBank();
        InstanceSync::SharedPayloadBuilder warmBuilder;
        warmBuilder.build (songState, bank, true);

        for (auto _ : state)
        {
            InstanceSync::SharedPayloadBuilder coldBuilder;
            auto& builder = cold ? coldBuilder : warmBuilder;
            benchmark::DoNotOptimize (builder.build (songState, bank, true).getDynamicObject());
        }

        state.SetLabel (cold ? "cold layer cache" : "warm layer cache");
        state.counters["perSection"] = benchmark::Counter ((double) state.iterations() * 32, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    BENCHMARK (buildSnapshotOnMessageThread)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

    // The snapshot thread: the payload's compact text, which the message thread never waits for.
    void serialiseSnapshotOnWorker (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        CadrelleProcessor processor;
        processor.resetToPersistentState (SyncBenchSupport::songOf32Sections (64), CadrelleProcessor::RuntimeSyncFields::keep);

        if (! SyncBenchSupport::waitForBank (processor))
            state.SkipWithError ("no compiled bank");

        const auto payload = processor.getInstanceSync().buildSnapshot().payload;
        size_t bytes = 0;

        for (auto _ : state)
        {
            const auto text = varnik::json::write (payload, varnik::json::Layout::compact);
            bytes = text.getNumBytesAsUTF8();
        }

        state.counters["payloadBytes"] = (double) bytes;
    }

    BENCHMARK (serialiseSnapshotOnWorker)->Unit (benchmark::kMillisecond);

    /** A leader file of the long song, as a leader writes it. */
    juce::String longSongLeaderFileText()
    {
        CadrelleProcessor processor;
        processor.resetToPersistentState (SyncBenchSupport::songOf32Sections (64), CadrelleProcessor::RuntimeSyncFields::keep);
        SyncBenchSupport::waitForBank (processor);
        const auto snapshot = processor.getInstanceSync().buildSnapshot();

        auto* header = new juce::DynamicObject();
        const juce::var headerValue (header);
        header->setProperty ("schemaVersion", 1);
        header->setProperty ("leaderId", juce::Uuid().toString() + ":" + juce::Uuid().toString());
        header->setProperty ("updatedAtMs", juce::Time::currentTimeMillis());
        header->setProperty ("leaseUntilMs", juce::Time::currentTimeMillis() + 10000);
        header->setProperty ("activeSectionIndex", 0);
        return InstanceSync::makeEnvelopeJson (headerValue, varnik::json::write (snapshot.payload, varnik::json::Layout::compact));
    }

    // The follower's worker thread: a changed payload is parsed whole.
    void followerParsesWholeFile (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const auto text = longSongLeaderFileText();

        for (auto _ : state)
            benchmark::DoNotOptimize (InstanceSync::InstanceSyncCoordinator::parseLeaderFileText (text, {}, {}).valid);

        state.counters["fileBytes"] = (double) text.getNumBytesAsUTF8();
    }

    BENCHMARK (followerParsesWholeFile)->Unit (benchmark::kMillisecond);

    // A heartbeat: only the header changed, so the payload object is reused.
    void followerParsesHeartbeat (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const auto text = longSongLeaderFileText();
        const auto first = InstanceSync::InstanceSyncCoordinator::parseLeaderFileText (text, {}, {});

        for (auto _ : state)
            benchmark::DoNotOptimize (InstanceSync::InstanceSyncCoordinator::parseLeaderFileText (text, first.payload, first.payloadJson).valid);
    }

    BENCHMARK (followerParsesHeartbeat)->Unit (benchmark::kMicrosecond);

    // The editor's take-over check: the first 4096 bytes and the last byte of a changed file.
    void headerOnlyReread (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const auto file = juce::File::createTempFile ("leader-sync.json");
        file.replaceWithText (longSongLeaderFileText());

        for (auto _ : state)
        {
            // A new reader has no cache, as after every change of the file.
            const InstanceSync::InstanceSyncCoordinator reader (file, "com.varnik.bench.leader-sync", {}, "bench:1");
            benchmark::DoNotOptimize (reader.readLeaderFileHeader().valid);
        }

        file.deleteFile();
    }

    BENCHMARK (headerOnlyReread)->Unit (benchmark::kMicrosecond);
}
