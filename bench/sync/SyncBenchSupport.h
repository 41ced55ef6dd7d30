#pragma once

#include "processor/CadrelleProcessor.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

/** Shared by the sync benchmarks. Message thread. */
namespace SyncBenchSupport
{
    /** Points the plug-in's files at a scratch folder for the object's lifetime. */
    struct ScratchAppData
    {
        ScratchAppData()
        {
            folder.createDirectory();
            ::setenv ("VARNIK_APP_DATA_DIR", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~ScratchAppData() { folder.deleteRecursively(); }

        const juce::File folder = juce::File::createTempFile ("cadrelle-bench");
    };

    /** 32 different sections of chordsPerSection chords each, all three layers sounding; a
        different variant gives every section other chords.
    */
    inline CadrelleProcessor::PersistentState songOf32Sections (int chordsPerSection, int variant = 0)
    {
        const char* chords[] = { "Cmaj7", "Am7", "Dm9", "G13", "Em7b5", "A7b9", "Fmaj9#11", "G7sus4" };
        CadrelleProcessor::PersistentState state;
        state.sections = {};

        for (int s = 0; s < 32; ++s)
        {
            juce::StringArray tokens;

            for (int i = 0; i < chordsPerSection; ++i)
                tokens.add (juce::String (chords[(i + s + variant) % 8]) + ":" + juce::String (4.0 / chordsPerSection));

            SectionMode::SectionData section;
            section.name = "Section " + juce::String (s + 1);
            section.progression = tokens.joinIntoString (" ");
            section.shimmerTopNote = true;
            section.shimmerColorNotes = true;
            section.bassOctave = s % 3 - 1;
            state.sections.add (section);
        }

        state.selectedSectionViewIndex = 0;
        return state;
    }

    /** Waits, bounded, until the processor's newest compile request is published. */
    inline bool waitForBank (const CadrelleProcessor& processor)
    {
        for (int attempt = 0; attempt < 3000 && processor.isRecompilePending(); ++attempt)
            juce::Thread::sleep (10);

        return ! processor.isRecompilePending();
    }

    inline double percentile (std::vector<double> samples, double fraction)
    {
        std::sort (samples.begin(), samples.end());
        return samples[(size_t) std::min<double> ((double) samples.size() - 1.0, fraction * (double) samples.size())];
    }

    /** One iteration per edit: makes edit n, runs the message loop until arrived (n) holds (at
        most 10 s) and records the wall time; reports median, 95th percentile and maximum in
        milliseconds. Use with UseManualTime.
    */
    inline void measureEditLatencies (benchmark::State& state,
                                      const std::function<void (int edit)>& makeEdit,
                                      const std::function<bool (int edit)>& arrived)
    {
        std::vector<double> latencies;
        int edit = 0;

        for (auto _ : state)
        {
            ++edit;
            const auto start = juce::Time::getMillisecondCounterHiRes();
            makeEdit (edit);

            while (! arrived (edit) && juce::Time::getMillisecondCounterHiRes() - start < 10000.0)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

            const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
            latencies.push_back (elapsed);
            state.SetIterationTime (elapsed / 1000.0);
        }

        state.counters["medianMs"] = percentile (latencies, 0.5);
        state.counters["p95Ms"] = percentile (latencies, 0.95);
        state.counters["maxMs"] = *std::max_element (latencies.begin(), latencies.end());
    }
}
