#include "kit/ThemeState.h"
#include "processor/CadrelleProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

// A theme switch as the user makes it: the theme state changes, the editor recolours every
// child through its theme listener, and the whole window repaints in software at 1x.
namespace
{
    const juce::File scratchAppData = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("cadrelle-theme-bench-app-data");

    void editorThemeSwitch (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        ::setenv ("VARNIK_APP_DATA_DIR", scratchAppData.getFullPathName().toRawUTF8(), 1);
        ::setenv ("VARNIK_OPENGL", "0", 1);

        {
            CadrelleProcessor processor;
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
            editor->setSize (600, 860);
            juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
            int mode = 0;

            for (auto _ : state)
            {
                mode = 1 - mode;
                varnik::theme::apply ({ 0, mode }, false);
                juce::Graphics g (image);
                editor->paintEntireComponent (g, false);
            }

            varnik::theme::apply ({}, false);
        }

        scratchAppData.deleteRecursively();
    }

    BENCHMARK (editorThemeSwitch)->Unit (benchmark::kMillisecond);
}
