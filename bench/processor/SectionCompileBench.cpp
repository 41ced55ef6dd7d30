#include "engine/MusicTheory.h"
#include "processor/compiler/SectionCompilation.h"

#include <benchmark/benchmark.h>

namespace
{
    // Sixteen chords of a pop and jazz mix, one bar each.
    constexpr const char* kSixteenCommonChords = "C:1 Am:1 F:1 G:1 Dm7:1 G7:1 Cmaj7:1 A7:1 "
                                                 "Dm9:1 G13:1 Em7:1 A7b9:1 Fmaj7:1 Fm6:1 C/E:1 G7sus4:1";

    SectionMode::SectionData sixteenChordSection()
    {
        SectionMode::SectionData section;
        section.progression = kSixteenCommonChords;
        return section;
    }

    void compileSection (benchmark::State& state, const SectionMode::SectionData& section)
    {
        if (SectionCompiler::compileSnapshot (section, "1", 1, nullptr).second.status != 0)
            state.SkipWithError ("the progression holds a chord text the parser rejects");

        for (auto _ : state)
            benchmark::DoNotOptimize (SectionCompiler::compileSnapshot (section, "1", 1, nullptr));

        state.SetItemsProcessed (state.iterations() * 16);
    }

    void compileDefaultSection (benchmark::State& state)
    {
        compileSection (state, sixteenChordSection());
    }

    /** Body and Shimmer in the style of the argument, Shimmer in Halo mode so its lane planning
        has colour tones and top notes to place.
    */
    void compileSectionInStyle (benchmark::State& state)
    {
        const auto style = MusicTheory::voicingNames()[(int) state.range (0)];
        auto section = sixteenChordSection();
        section.voicing = style;
        section.bodyVoicing = style;
        section.shimmerVoicing = style;
        section.shimmerTopNote = true;
        section.shimmerColorNotes = true;
        state.SetLabel (style.toStdString());
        compileSection (state, section);
    }
}

BENCHMARK (compileDefaultSection)->Unit (benchmark::kMicrosecond);
BENCHMARK (compileSectionInStyle)->DenseRange (0, 6)->Unit (benchmark::kMicrosecond);
