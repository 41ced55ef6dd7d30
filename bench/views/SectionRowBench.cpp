#include "views/SectionRowComponent.h"

#include <benchmark/benchmark.h>

// The section row repaints on every hover change and playhead step, and hit-tests on every mouse
// move. Targets: a paint of a full 32-section row with a badge on every section under 0.3 ms at
// scale 1 and under 1 ms at scale 2; a layout plus one hit test under 2 us.
namespace
{
    /** A full chain in the editor's 330 x 24 row, every section in a scale of its own, with the
        selection beyond the fifth chip and every chip state shown.
    */
    struct BusyRow
    {
        BusyRow()
        {
            const char* const scales[] { "Dorian", "Harmonic Minor", "Mixolydian", "Pent. Minor", "Hungarian Min." };

            for (int index = 0; index < SectionMode::SectionChain::maxSections; ++index)
            {
                SectionMode::SectionData section;
                section.name = "Part " + juce::String (index + 1);
                section.ownScale = true;
                section.rootKey = index % 2 == 0 ? "F#" : "Bb";
                section.scale = scales[index % 5];
                row.sections.add (section);
            }

            row.setBounds (0, 0, 330, 24);
            row.selectedIndex = 20;
            row.playingIndex = 1;
            row.upNextIndex = 2;
            row.hoverCode = 3;
        }

        SectionRowComponent row;
    };

    void sectionRowPaint (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        BusyRow busy;
        const auto scale = (float) state.range (0);
        juce::Image image (juce::Image::ARGB, juce::roundToInt (330 * scale), juce::roundToInt (24 * scale), true);

        for (auto _ : state)
        {
            image.clear (image.getBounds());
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            busy.row.paint (g);
        }
    }

    void sectionRowLayoutAndHitTest (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        BusyRow busy;
        int x = 0;

        for (auto _ : state)
        {
            benchmark::DoNotOptimize (busy.row.getLayout());
            benchmark::DoNotOptimize (busy.row.getChipAtPosition ({ x, 12 }));
            x = (x + 37) % 330;
        }
    }

    BENCHMARK (sectionRowPaint)->ArgName ("scale")->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
    BENCHMARK (sectionRowLayoutAndHitTest)->Unit (benchmark::kNanosecond);
}
