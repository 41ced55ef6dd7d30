#include "io/FileNames.h"

#include <benchmark/benchmark.h>

// The base of a file name made from a name of 100,000 or 1,000,000 characters, as a project's
// file gets it when its name came from a file: words, with a three-byte character and a
// control character among them, since both walk other paths than plain letters. The figure the
// code aims for: a millisecond or a few at a million characters, ten times less at 100,000.

namespace
{
    void fileNameBaseOfALongName (benchmark::State& state)
    {
        const auto word = juce::String (juce::CharPointer_UTF8 ("Verse \xe6\x9b\xb2\t- "));
        const auto name = juce::String::repeatedString (word, (int) state.range (0) / word.length() + 1).substring (0, (int) state.range (0));

        for (auto _ : state)
            benchmark::DoNotOptimize (varnik::fileNames::makeBase (name, 5));
    }

    BENCHMARK (fileNameBaseOfALongName)->Arg (100'000)->Arg (1'000'000)->Unit (benchmark::kMillisecond)->Iterations (3);
}
