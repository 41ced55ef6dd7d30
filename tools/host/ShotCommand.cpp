#include "ShotCommand.h"

#include "PluginLoader.h"
#include "SavedState.h"
#include "XWindowCapture.h"

#include <iostream>

namespace CadrelleHost
{
    namespace
    {
        constexpr int settleStepMs = 250;
        constexpr int firstLookMs = 750;
        constexpr int longestWaitMs = 15000;

        /** The application-data folder the plug-in sees while the shot is taken. */
        class ScratchApplicationData
        {
        public:
            ScratchApplicationData()
            {
                folder.createDirectory();
                ::setenv ("VARNIK_APP_DATA_DIR", folder.getFullPathName().toRawUTF8(), 1);
            }

            ~ScratchApplicationData() { folder.deleteRecursively(); }

            bool seedSettings (const juce::String& theme, const juce::String& themeMode, double scale, bool openGL) const
            {
                auto* ui = new juce::DynamicObject();
                ui->setProperty ("theme", theme);
                ui->setProperty ("themeMode", themeMode);
                ui->setProperty ("scale", scale);
                ui->setProperty ("openGL", openGL);

                auto* settings = new juce::DynamicObject();
                settings->setProperty ("ui", juce::var (ui));
                settings->setProperty ("schema", 1);

                const auto file = folder.getChildFile ("VARNIK/Cadrelle/settings.json");
                return file.getParentDirectory().createDirectory().wasOk()
                    && file.replaceWithText (juce::JSON::toString (juce::var (settings), true));
            }

        private:
            const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                          .getChildFile ("cadrelle-shot-" + juce::Uuid().toString());
        };

        bool sameImages (const juce::Image& a, const juce::Image& b)
        {
            if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
                return false;

            const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);

            for (int y = 0; y < a.getHeight(); ++y)
                if (std::memcmp (first.getLinePointer (y), second.getLinePointer (y), (size_t) (a.getWidth() * first.pixelStride)) != 0)
                    return false;

            return true;
        }

        /** Lets the plug-in paint until two looks a moment apart show the same pixels. */
        juce::Image captureWhenSettled (juce::Component& window)
        {
            auto* messageManager = juce::MessageManager::getInstance();
            const auto handle = (unsigned long) (juce::pointer_sized_int) window.getPeer()->getNativeHandle();
            messageManager->runDispatchLoopUntil (firstLookMs);
            auto previous = captureXWindow (handle, window.getWidth(), window.getHeight());

            for (int waited = firstLookMs; waited < longestWaitMs; waited += settleStepMs)
            {
                messageManager->runDispatchLoopUntil (settleStepMs);
                auto current = captureXWindow (handle, window.getWidth(), window.getHeight());

                if (sameImages (previous, current))
                    return current;

                previous = std::move (current);
            }

            return previous;
        }

        int fail (const juce::String& message)
        {
            std::cerr << "cadrelle-host: " << message << '\n';
            return ExitCode::failure;
        }
    }

    int runShotCommand (const Invocation& invocation, const juce::File& pluginBundle)
    {
        const auto themeOption = invocation.hasOption ("theme") ? invocation.getOption ("theme") : juce::String ("catppuccin");
        const auto theme = themeOption.upToFirstOccurrenceOf (":", false, false);
        const auto mode = themeOption.contains (":") ? themeOption.fromFirstOccurrenceOf (":", false, false) : juce::String ("dark");

        if (theme.isEmpty() || (mode != "dark" && mode != "light"))
        {
            std::cerr << "cadrelle-host: --theme takes FAMILY, FAMILY:dark or FAMILY:light\n";
            return ExitCode::badUsage;
        }

        if (! invocation.hasOption ("out"))
        {
            std::cerr << "cadrelle-host: shot needs --out FILE.png\n";
            return ExitCode::badUsage;
        }

        const auto scaleText = invocation.hasOption ("scale") ? invocation.getOption ("scale").trim() : juce::String ("1.0");
        const auto scale = scaleText.getDoubleValue();

        if (! scaleText.containsOnly ("0123456789.") || scale < 0.5 || scale > 2.0)
        {
            std::cerr << "cadrelle-host: --scale takes a UI scale from 0.5 to 2.0\n";
            return ExitCode::badUsage;
        }

        const auto openGLText = invocation.hasOption ("opengl") ? invocation.getOption ("opengl") : juce::String ("off");

        if (openGLText != "on" && openGLText != "off")
        {
            std::cerr << "cadrelle-host: --opengl takes on or off\n";
            return ExitCode::badUsage;
        }

        const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (invocation.getOption ("out"));
        const ScratchApplicationData appData;

        if (! appData.seedSettings (theme, mode, scale, openGLText == "on"))
            return fail ("cannot write the scratch settings");

        juce::String error;
        auto plugin = loadVst3Plugin (pluginBundle, 48000.0, 512, error);

        if (plugin == nullptr)
            return fail (error);

        if (invocation.hasOption ("state"))
        {
            const auto stateFile = juce::File::getCurrentWorkingDirectory().getChildFile (invocation.getOption ("state"));

            if (const auto restored = restorePluginState (*plugin, stateFile, 0, std::cout); restored.failed())
                return fail (restored.getErrorMessage());
        }

        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());

        if (editor == nullptr)
            return fail ("the plug-in has no editor");

        juce::Image image;

        {
            juce::Component window;
            window.setOpaque (true);
            window.setSize (editor->getWidth(), editor->getHeight());
            window.addAndMakeVisible (*editor);
            window.setTopLeftPosition (0, 0);
            window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
            window.setVisible (true);

            image = captureWhenSettled (window);
            window.removeChildComponent (editor.get());
        }

        editor.reset();
        plugin.reset();

        if (! image.isValid())
            return fail ("cannot read the window's pixels from the X server");

        out.getParentDirectory().createDirectory();
        out.deleteFile();
        juce::FileOutputStream stream (out);

        if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
            return fail ("cannot write " + out.getFullPathName());

        std::cout << "window " << image.getWidth() << " x " << image.getHeight() << ": " << out.getFullPathName() << '\n';
        return ExitCode::success;
    }
}
