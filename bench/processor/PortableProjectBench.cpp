#include "BenchProjects.h"
#include "processor/CadrelleProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
    // The editor validates a project on the message thread before it loads or saves it.
    void validate32SectionProject (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        CadrelleProcessor processor;
        const auto project = BenchProjects::projectOf32Sections ((int) state.range (0));

        if (const auto fault = processor.validatePortableProject (project); fault.isNotEmpty())
            state.SkipWithError (fault.toRawUTF8());

        for (auto _ : state)
            benchmark::DoNotOptimize (processor.validatePortableProject (project));
    }
}

BENCHMARK (validate32SectionProject)->Arg (16)->Arg (256)->Unit (benchmark::kMillisecond);
