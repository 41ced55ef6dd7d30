/*
 * Times a theme change through to painted pixels, once for the whole editor and once for a key
 * press in the theme picker. Both benchmarks point the application-data variable at a scratch
 * folder before they build any processor, menu or picker, and the folder outlives those objects.
 * Each ends by destroying its component and then applying the default theme, so the next benchmark
 * does not inherit the last one tried.
 */
#include "editor/CadrelleEditor.h"
#include "kit/theme/ThemeMenu.h"
#include "kit/theme/ThemePicker.h"
#include "processor/CadrelleProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
    /** A scratch application-data folder the editor and the pickers write into. */
    struct ScratchAppData
    {
        ScratchAppData()
        {
            folder.createDirectory();
            ::setenv ("VARNIK_APP_DATA_DIR", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~ScratchAppData()
        {
            ::unsetenv ("VARNIK_APP_DATA_DIR");
            folder.deleteRecursively();
        }

        const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getChildFile ("cadrelle-bench-theme-" + juce::Uuid().toString());
    };

    // What the user waits for after a theme change: the window recoloured and painted at scale 1.0.
    void editorThemeSwitchRendered (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        // Declared before the processor and the editor, so the folder and its variable go only
        // after both are destroyed.
        const ScratchAppData appData;
        CadrelleProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        int family = 0;

        for (auto _ : state)
        {
            // Steps through the families and wraps to 0 after the last, while family % 2 keeps the
            // second index at 0 or 1.
            family = (family + 1) % varnik::theme::numFamilies;
            varnik::theme::apply ({ family, family % 2 }, false);
            benchmark::DoNotOptimize (editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f));
        }

        editor.reset();
        varnik::theme::apply ({}, false);
    }

    // One arrow key in the picker: the trial applied, shared with two products, the picker repainted.
    void pickerTrialSharedWithTwoProducts (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const ScratchAppData appData;

        // The folders have to exist before findThemeSharingTargets looks for products to share
        // with.
        for (const auto* product : { "VARNIK/Korvu", "VARNIK/Melvar" })
            appData.folder.getChildFile (product).createDirectory();

        varnik::ThemeMenu menu ("VARNIK/Cadrelle");
        auto picker = std::make_unique<varnik::ThemePicker> (menu, varnik::findThemeSharingTargets (menu));
        picker->setBounds (0, 0, 400, 256);

        // Without targets the loop would time a picker that shares nothing, so the run is reported
        // as an error instead.
        if (! picker->getShareToggle().isVisible())
            state.SkipWithError ("no share targets found");

        for (auto _ : state)
        {
            picker->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
            // The snapshot paints into an image during the call, so the painting is timed without
            // a window on screen.
            benchmark::DoNotOptimize (picker->createComponentSnapshot (picker->getLocalBounds(), true, 1.0f));
        }

        picker.reset();
        varnik::theme::apply ({}, false);
    }

    BENCHMARK (editorThemeSwitchRendered)->Unit (benchmark::kMillisecond);
    BENCHMARK (pickerTrialSharedWithTwoProducts)->Unit (benchmark::kMillisecond);
}
