/*
 * Times the compiling of a 32-section song into a bank, first with no earlier bank to draw on and
 * then with one passed in after a single section has changed. Both benchmarks use the same
 * processor and take the revision from its active bank before the loop, so only compileBank and,
 * in the second, the small edit are timed.
 */
#include "engine/MusicTheory.h"
#include "processor/CadrelleProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr int sectionCount = 32;
    constexpr int chordsPerSection = 16;

    SectionMode::SectionChain makeSong (const juce::String& voicing)
    {
        const juce::StringArray cycle { "Cmaj7", "Am7", "Dm7", "G7", "Em", "A7", "Fmaj7", "G", "C", "E7", "Am", "F", "Dm", "G7sus4", "Bm7b5", "E7" };
        SectionMode::SectionChain chain;

        for (int s = 0; s < sectionCount; ++s)
        {
            juce::StringArray tokens;

            // Each section starts one chord later in the cycle: section 0 with Cmaj7, section 1
            // with Am7. The cycle has 16 chords, so section 16 has the same progression as section
            // 0.
            for (int c = 0; c < chordsPerSection; ++c)
                tokens.add (cycle[(c + s) % cycle.size()]);

            SectionMode::SectionData section;
            section.name = juce::String (s + 1);
            section.progression = tokens.joinIntoString (" ");
            section.voicing = section.bodyVoicing = section.bassVoicing = section.shimmerVoicing = voicing;
            chain.add (section);
        }

        return chain;
    }

    CadrelleProcessor& processorForBench()
    {
        // Creates the message manager before the processor, which is built on the first call and
        // then kept for every later benchmark.
        juce::MessageManager::getInstance();
        static CadrelleProcessor processor;
        return processor;
    }

    /** All 32 sections from nothing; the argument is the voicing style of every layer. */
    void compileWholeSong (benchmark::State& state)
    {
        auto& processor = processorForBench();
        const auto voicing = MusicTheory::voicingNames()[(int) state.range (0)];
        CadrelleProcessor::PersistentState song;
        song.sections = makeSong (voicing);
        const auto revision = processor.getActiveBank()->compileRevision;

        for (auto _ : state)
            benchmark::DoNotOptimize (processor.compileBank (song, revision, {}));

        state.SetLabel (voicing.toStdString());
    }

    /** One section edited in a compiled 32-section song: reuse makes it cost about one section. */
    void compileAfterEditingOneSection (benchmark::State& state)
    {
        auto& processor = processorForBench();
        CadrelleProcessor::PersistentState song;
        song.sections = makeSong ("Smooth");
        const auto revision = processor.getActiveBank()->compileRevision;
        // Kept unchanged through the loop, so each pass is compared with the unedited song and
        // differs from it in section 7 alone.
        const auto compiled = std::make_shared<CadrelleProcessor::CompiledSectionBank> (processor.compileBank (song, revision, {}));

        int edit = 0;

        for (auto _ : state)
        {
            // The last chord ends in 2, 3, 4, 1 and round again, so the text differs from the
            // previous pass every time.
            song.sections[7].progression = "C G Am F:" + juce::String (++edit % 4 + 1);
            benchmark::DoNotOptimize (processor.compileBank (song, revision, compiled));
        }
    }
}

// The range gives the indexes 0 to 6 into voicingNames, which must hold at least seven names.
BENCHMARK (compileWholeSong)->DenseRange (0, 6)->Unit (benchmark::kMillisecond);
BENCHMARK (compileAfterEditingOneSection)->Unit (benchmark::kMicrosecond);
