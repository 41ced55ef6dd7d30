/*
 * Times a full paint of the editor, once into a software image and once into an OpenGL image on a
 * live context's render thread. Both runs build the editor through one helper and take the scale
 * as a percentage argument. The OpenGL run must first find a display, then wait for its context,
 * and it ends with a skip message if either is absent.
 */
#include "editor/CadrelleEditor.h"
#include "platform/OpenGLAvailability.h"
#include "platform/WindowManagerAtoms.h"
#include "processor/CadrelleProcessor.h"

#include <juce_opengl/juce_opengl.h>

#include <benchmark/benchmark.h>

// A full repaint of the editor's window at a UI scale, in software and through OpenGL (Mesa's
// llvmpipe under Xvfb). Figures only; the OpenGL one is skipped without a display.
namespace
{
    const juce::File scratchAppData = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("cadrelle-bench-app-data");

    /** The editor as a host opens it, at scale times the 600 x 860 canvas, with OpenGL off. */
    struct OpenEditor
    {
        explicit OpenEditor (double scale)
        {
            ::setenv ("VARNIK_APP_DATA_DIR", scratchAppData.getFullPathName().toRawUTF8(), 1);
            ::setenv ("VARNIK_OPENGL", "0", 1);
            editor.reset (processor.createEditor());
            // At scale 2.0 this gives 1200 x 1720.
            editor->setSize (juce::roundToInt (600 * scale), juce::roundToInt (860 * scale));
        }

        ~OpenEditor() { scratchAppData.deleteRecursively(); }

        CadrelleProcessor processor;
        // Declared after the processor, so it is destroyed first, while the processor it was
        // created from still exists.
        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };

    void editorRepaintSoftware (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const OpenEditor open ((double) state.range (0) / 100.0);
        // Allocated once outside the loop, so the figure holds painting alone.
        juce::Image image (juce::Image::ARGB, open.editor->getWidth(), open.editor->getHeight(), true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            open.editor->paintEntireComponent (g, false);
        }
    }

    void editorRepaintOpenGL (benchmark::State& state)
    {
        varnik::platform::internWindowManagerAtoms();
        const juce::ScopedJuceInitialiser_GUI juce;

        if (! varnik::platform::isOpenGLAvailable())
        {
            state.SkipWithError ("no display with OpenGL: run under xvfb-run");
            return;
        }

        const OpenEditor open ((double) state.range (0) / 100.0);
        juce::Component window;
        window.setSize (open.editor->getWidth(), open.editor->getHeight());
        window.addAndMakeVisible (*open.editor);
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);

        juce::OpenGLContext context;
        // Set before attaching: the context then does not paint the window's components itself,
        // which would add to the timed paint.
        context.setComponentPaintingEnabled (false);
        context.attachTo (window);

        const auto giveUpAt = juce::Time::getMillisecondCounter() + 5000;
        // The context comes up asynchronously, so messages are dispatched in 20 ms slices until it
        // exists or five seconds have passed.
        while (context.getRawContext() == nullptr && juce::Time::getMillisecondCounter() < giveUpAt)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        if (context.getRawContext() == nullptr)
        {
            state.SkipWithError ("the OpenGL context did not come up");
            context.detach();
            return;
        }

        auto& editor = *open.editor;

        for (auto _ : state)
        {
            // The final true blocks until the lambda has run, so the iteration covers its work.
            context.executeOnGLThread ([&editor] (juce::OpenGLContext&)
            {
                juce::Image image (juce::OpenGLImageType().create (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true));
                {
                    // The inner scope ends the Graphics, flushing its queued drawing before
                    // glFinish.
                    juce::Graphics g (image);
                    editor.paintEntireComponent (g, false);
                }
                // Waits for the drawing to complete; without it only the submission of commands
                // would be timed.
                juce::gl::glFinish();
            }, true);
        }

        context.detach();
        // The window does not own the editor, so it is unparented here and deleted by its holder.
        window.removeChildComponent (open.editor.get());
    }

    BENCHMARK (editorRepaintSoftware)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
    BENCHMARK (editorRepaintOpenGL)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
}
