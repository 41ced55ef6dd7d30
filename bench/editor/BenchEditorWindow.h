#pragma once

#include "editor/CadrelleEditor.h"
#include "editor/EditorProbe.h"
#include "processor/CadrelleProcessor.h"

#include <cstdlib>
#include <functional>
#include <memory>

/** A processor and its editor at 600 x 860, OpenGL off, on a scratch application-data folder
    that goes with them, read through the tests' probe. prepare runs on the processor before the
    window opens; when it fails there is no window. No display needed. Message thread.
*/
struct BenchEditorWindow
{
    explicit BenchEditorWindow (const juce::String& scratchName, const std::function<bool (CadrelleProcessor&)>& prepare = nullptr)
        : scratchAppData (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (scratchName))
    {
        ::setenv ("VARNIK_APP_DATA_DIR", scratchAppData.getFullPathName().toRawUTF8(), 1);
        ::setenv ("VARNIK_OPENGL", "0", 1);
        processor = std::make_unique<CadrelleProcessor>();

        if (prepare != nullptr && ! prepare (*processor))
            return;

        window.reset (dynamic_cast<CadrelleEditor*> (processor->createEditor()));
        window->setSize (600, 860);
        probe = std::make_unique<CadrelleEditorProbe> (*window);
    }

    ~BenchEditorWindow()
    {
        probe.reset();
        window.reset();
        processor.reset();
        scratchAppData.deleteRecursively();
    }

    const juce::File scratchAppData;
    std::unique_ptr<CadrelleProcessor> processor;
    std::unique_ptr<CadrelleEditor> window;
    std::unique_ptr<CadrelleEditorProbe> probe;
};
