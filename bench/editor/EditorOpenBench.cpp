#include "editor/CadrelleEditor.h"
#include "platform/WindowManagerAtoms.h"
#include "processor/CadrelleProcessor.h"

#include <benchmark/benchmark.h>

// Opening the window as a host does: the processor's editor is created, put into a top-level
// window, shown, and painted once. Needs a display (xvfb-run); the median is what counts.
namespace
{
    const juce::File scratchAppData = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("cadrelle-bench-open-app-data");

    /** The host's window: notices its first paint after the editor became its child. */
    struct HostWindow : juce::Component
    {
        void paintOverChildren (juce::Graphics&) override { painted = true; }
        bool painted = false;
    };

    void editorOpenAsAHostDoes (benchmark::State& state)
    {
        varnik::platform::internWindowManagerAtoms();
        const juce::ScopedJuceInitialiser_GUI juce;

        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        {
            state.SkipWithError ("no display: run under xvfb-run");
            return;
        }

        ::setenv ("VARNIK_APP_DATA_DIR", scratchAppData.getFullPathName().toRawUTF8(), 1);
        ::setenv ("VARNIK_OPENGL", "0", 1);
        CadrelleProcessor processor;

        for (auto _ : state)
        {
            HostWindow window;
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
            window.setSize (editor->getWidth(), editor->getHeight());
            window.addAndMakeVisible (*editor);
            window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
            window.setVisible (true);

            const auto giveUpAt = juce::Time::getMillisecondCounter() + 2000;
            while (! window.painted && juce::Time::getMillisecondCounter() < giveUpAt)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

            state.PauseTiming();
            window.removeChildComponent (editor.get());
            editor.reset();
            window.removeFromDesktop();
            state.ResumeTiming();
        }

        scratchAppData.deleteRecursively();
    }

    BENCHMARK (editorOpenAsAHostDoes)->Unit (benchmark::kMillisecond)->Iterations (20)->Repetitions (3)->ReportAggregatesOnly (true);
}
