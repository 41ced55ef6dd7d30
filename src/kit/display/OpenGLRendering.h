#pragma once

#include "kit/settings/SettingsStore.h"
#include "kit/widgets/TabFocusFlag.h"

#include <juce_opengl/juce_opengl.h>

#include <optional>

namespace varnik
{
    /** Switches an editor between GPU and software drawing. While on it owns an OpenGL context
        attached to the editor; while off no context exists. Captioned "OpenGL On" or
        "OpenGL Off"; a click switches and remembers the choice in "ui"."openGL".

        Once per new context it writes "OpenGL renderer: <name>" to the standard error stream.
        A context whose native side has not come up after about two seconds of the editor
        showing is given up: it is detached and deleted and the editor draws in software again,
        because while a context is attached nothing is drawn in software.

        Message thread only; the renderer probe alone runs on the context's render thread and
        touches nothing of this object.
    */
    class OpenGLRendering : public TabFocusTextButton
        , private juce::Timer
    {
    public:
        OpenGLRendering (juce::Component& editorToRender, juce::String settingsFolder, juce::File baseFolder = {});
        ~OpenGLRendering() override;

        /** The start-up rule: a stored boolean wins; otherwise on, unless the environment text
            trimmed is exactly "0".
        */
        static bool chooseAtStartup (const juce::var& storedChoice, const juce::String& environmentValue);

        /** Reads "ui"."openGL" and VARNIK_OPENGL and applies chooseAtStartup without storing it. */
        void applyStartupChoice();

        /** Whether a choice applies to this window only or is also stored for the next ones. */
        enum class Choice
        {
            forThisWindow,
            remembered
        };

        void setOpenGLEnabled (bool on, Choice choice);

        bool isOpenGLEnabled() const noexcept { return enabled; }
        bool hasContext() const noexcept { return context != nullptr; }

        /** How long the native context may take to come up while the editor shows. */
        static constexpr juce::uint32 nativeContextPatienceMs = 2000;


    private:
        void timerCallback() override;
        void dropContext();
        void fallBackToSoftware();
        void showState();

        juce::Component& editor;
        SettingsStore settings;
        bool enabled = false;
        std::unique_ptr<juce::OpenGLContext> context;
        bool rendererProbed = false;
        std::optional<juce::uint32> showingSinceMs;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OpenGLRendering)
    };
}
