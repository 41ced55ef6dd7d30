#include "kit/theme/StandardColours.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

#include <benchmark/benchmark.h>

namespace
{
    // What every theme change costs before any component repaints.
    void themeSwitch (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        juce::LookAndFeel_V4 lookAndFeel;
        int family = 0;

        for (auto _ : state)
        {
            family = (family + 1) % varnik::theme::numFamilies;
            varnik::theme::apply ({ family, family % 2 }, false);
            varnik::theme::applyStandardColours (lookAndFeel);
        }

        varnik::theme::apply ({}, false);
    }

    // A colour on its own background at an unreachable ratio walks all 40 blends.
    void inkWorstCase (benchmark::State& state)
    {
        const juce::Colour grey (0xff777777);

        for (auto _ : state)
            benchmark::DoNotOptimize (varnik::theme::ink (grey, grey, 21.5f));
    }

    BENCHMARK (themeSwitch)->Unit (benchmark::kMicrosecond);
    BENCHMARK (inkWorstCase)->Unit (benchmark::kMicrosecond);
}
