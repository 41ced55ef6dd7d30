#include "BenchProjects.h"
#include "kit/services/FileClipboard.h"
#include "processor/CadrelleProcessor.h"
#include "processor/MidiExportFiles.h"
#include "processor/MidiExportNames.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

// The MIDI export files of one section of the largest project the validator takes: 32 sections
// of 256 chords. The figures the code aims for, as medians:
//
//   the All file end to end (folder, bytes, write, flush)   under 10 ms
//   the All file's bytes alone                               under 3 ms
//   a layer file end to end                                  under 5 ms
//
// The export runs on the message thread while the user drags, so it must stay well inside a
// frame or two.

namespace
{
    struct ExportedSong
    {
        ExportedSong()
        {
            ::setenv ("TMPDIR", scratch.getFullPathName().toRawUTF8(), 1);
            scratch.createDirectory();
            fault = processor.applyPortableProject (BenchProjects::projectOf32Sections (256));

            for (int attempt = 0; attempt < 2000 && processor.isRecompilePending(); ++attempt)
                juce::Thread::sleep (5);

            snapshot = processor.getActivePlaybackSnapshot();

            if (fault.isEmpty() && (snapshot == nullptr || snapshot->chords.size() != 256))
                fault = "the section did not compile to 256 chords";
        }

        ~ExportedSong() { scratch.deleteRecursively (false); }

        /** What the window does for one icon: a fresh folder, the bytes, the file written. */
        juce::File exportFile (int layer) const
        {
            const auto folder = varnik::FileClipboard::createExportDirectory ("Cadrelle");
            const auto file = folder.getChildFile (makeMidiExportFileName (makeSectionMidiExportBaseName (processor.getSectionChain(), 0), layer));
            return MidiExport::writeExportFile (file, MidiExport::makeExportBytes (*snapshot, layer)) ? file : juce::File();
        }

        const juce::ScopedJuceInitialiser_GUI juce;
        const juce::File scratch = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("cadrelle-bench-export-" + juce::Uuid().toString());
        CadrelleProcessor processor;
        Compiled::SnapshotPtr snapshot;
        juce::String fault;
    };

    void exportEndToEnd (benchmark::State& state, int layer)
    {
        ExportedSong song;

        if (song.fault.isNotEmpty())
            return state.SkipWithError (song.fault.toRawUTF8());

        juce::int64 bytes = 0;

        for (auto _ : state)
        {
            const auto file = song.exportFile (layer);
            bytes = file.getSize();

            // Folders left behind would make each new folder's clean-up walk a longer list.
            state.PauseTiming();
            file.getParentDirectory().deleteRecursively (false);
            state.ResumeTiming();
        }

        state.counters["fileBytes"] = (double) bytes;
        state.SetLabel (MidiExport::layerText (layer).toStdString());
    }

    void allFileEndToEnd (benchmark::State& state) { exportEndToEnd (state, 0); }
    void layerFileEndToEnd (benchmark::State& state) { exportEndToEnd (state, 2); }

    void allFileBytes (benchmark::State& state)
    {
        ExportedSong song;

        if (song.fault.isNotEmpty())
            return state.SkipWithError (song.fault.toRawUTF8());

        for (auto _ : state)
            benchmark::DoNotOptimize (MidiExport::makeExportBytes (*song.snapshot, 0));

        state.SetItemsProcessed (state.iterations() * 256);
    }
}

BENCHMARK (allFileEndToEnd)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (allFileBytes)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (layerFileEndToEnd)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
