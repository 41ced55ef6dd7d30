/*
 * Attaches an OpenGL context to an editor or takes it away, and keeps the caption, the tooltip and
 * the stored preference in step. Start-up and clicks both go through setOpenGLEnabled. After a new
 * context is attached, a timer waits for its native side: once that exists the renderer's name is
 * printed from the render thread and polling ends, and if it fails to appear in time the editor
 * returns to software drawing.
 */
#include "OpenGLRendering.h"
#include "platform/OpenGLAvailability.h"

#include <cstdio>

namespace varnik
{
    namespace
    {
        const juce::Identifier uiSettingsSection { "ui" };
        const juce::Identifier openGLKey { "openGL" };

        const juce::String normalTooltip { "Use GPU rendering. Click to switch between OpenGL and software rendering. Your choice is remembered." };
        const juce::String unsavedTooltip { "Rendering changed for this window. The preference could not be saved." };

        constexpr size_t imageCacheBytes = 33554432;
        constexpr int pollIntervalMs = 250;

        // Runs on the render thread: it may only talk to OpenGL and the error stream.
        void printRenderer (juce::OpenGLContext&)
        {
            // glGetString needs a context that is current on the calling thread, which is why this
            // is run through executeOnGLThread.
            const auto* name = reinterpret_cast<const char*> (juce::gl::glGetString (juce::gl::GL_RENDERER));
            std::fputs ("OpenGL renderer: ", stderr);
            std::fputs (name != nullptr ? name : "unknown", stderr);
            std::fputs ("\n", stderr);
            std::fflush (stderr);
        }
    }

    OpenGLRendering::OpenGLRendering (juce::Component& editorToRender, juce::String settingsFolder, juce::File baseFolder)
        : editor (editorToRender)
        , settings (std::move (settingsFolder), std::move (baseFolder))
    {
        setName ("OpenGL rendering");
        setWantsKeyboardFocus (true);
        setMouseClickGrabsKeyboardFocus (false);
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
        onClick = [this] { setOpenGLEnabled (! enabled, Choice::remembered); };
        setButtonText ("OpenGL Off");
    }

    OpenGLRendering::~OpenGLRendering()
    {
        stopTimer();
        dropContext();
    }

    bool OpenGLRendering::chooseAtStartup (const juce::var& storedChoice, const juce::String& environmentValue)
    {
        // A missing value, or a number or text in its place, is not a choice and leaves the
        // decision to the environment. There only "0" switches off; "off" does not.
        if (storedChoice.isBool())
            return (bool) storedChoice;

        return environmentValue.trim() != "0";
    }

    void OpenGLRendering::applyStartupChoice()
    {
        const auto stored = settings.getProperty (uiSettingsSection, openGLKey);
        const auto environment = juce::SystemStats::getEnvironmentVariable ("VARNIK_OPENGL", {});
        // Not stored, so the environment variable keeps its say at each start until a choice has
        // been saved.
        setOpenGLEnabled (chooseAtStartup (stored, environment), Choice::forThisWindow);
    }

    void OpenGLRendering::setOpenGLEnabled (bool on, Choice choice)
    {
        // Keeps the request itself, since the preference saved below must not follow a fallback.
        const bool wanted = on;

        // Without GL support the window keeps drawing in software, as after a failed start; a
        // click still remembers what the user asked for.
        if (on && context == nullptr && ! platform::isOpenGLAvailable())
            on = false;

        if (on)
        {
            // Switching on while a context exists leaves it and its running wait alone.
            if (context == nullptr)
            {
                context = std::make_unique<juce::OpenGLContext>();
                context->setImageCacheSize (imageCacheBytes);
                context->setComponentPaintingEnabled (true);
                context->setContinuousRepainting (false);
                // Comes after setComponentPaintingEnabled, which JUCE does not allow on an
                // attached context.
                context->attachTo (editor);
                // The probe flag and the clock belong to one context, so a new one starts with
                // both cleared.
                rendererProbed = false;
                showingSinceMs.reset();
                startTimer (pollIntervalMs);
            }
        }
        else if (context != nullptr)
        {
            stopTimer();
            dropContext();
        }

        enabled = on;
        showState();
        // Set first, so a notice from an earlier failed save disappears unless this save fails
        // too.
        setTooltip (normalTooltip);

        if (choice == Choice::remembered && ! settings.setProperty (uiSettingsSection, openGLKey, wanted))
            setTooltip (unsavedTooltip);

        editor.repaint();
        repaint();
    }

    void OpenGLRendering::showState()
    {
        setButtonText (enabled ? "OpenGL On" : "OpenGL Off");
    }

    void OpenGLRendering::dropContext()
    {
        if (context != nullptr)
        {
            context->detach();
            context.reset();
        }
    }

    // Leaves the stored preference untouched, so the next window decides from the same choice
    // again.
    void OpenGLRendering::fallBackToSoftware()
    {
        stopTimer();
        dropContext();
        enabled = false;
        showState();
        editor.repaint();
        repaint();
    }

    void OpenGLRendering::timerCallback()
    {
        if (context == nullptr || rendererProbed)
        {
            stopTimer();
            return;
        }

        // The clock starts at the first tick that finds the editor showing, and a tick that finds
        // it hidden clears it. An editor shown for 1.5 s, hidden, then shown again gets the full 2
        // s anew.
        if (context->getRawContext() == nullptr)
        {
            // Only time spent on screen counts: a hidden editor gets no native context at all.
            if (! editor.isShowing())
                showingSinceMs.reset();
            else if (! showingSinceMs.has_value())
                showingSinceMs = juce::Time::getMillisecondCounter();
            else if (juce::Time::getMillisecondCounter() - *showingSinceMs >= nativeContextPatienceMs)
                fallBackToSoftware();

            return;
        }

        rendererProbed = true;
        stopTimer();
        // Passing false queues the probe without blocking the message thread.
        context->executeOnGLThread (printRenderer, false);
    }
}
