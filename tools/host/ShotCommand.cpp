/*
 * Takes a picture of the plug-in's editor in a real window. runShotCommand checks the options
 * first, then fills a scratch application-data folder, and only then loads the plug-in, so the
 * settings are in place when it starts. ShownWindow puts the editor on the desktop and captures
 * it, and perform plays the requested actions one by one, each followed by a fresh picture that
 * replaces the one before. Pauses run the message loop on the calling thread, because the
 * plug-in's editor and its timers live there too. The last picture becomes the PNG; problems go to
 * stderr with an exit code, progress to stdout.
 */
#include "ShotCommand.h"

#include "ParameterSettings.h"
#include "PluginLoader.h"
#include "SavedState.h"
#include "WindowActions.h"
#include "XTestInput.h"
#include "XWindowCapture.h"

#include <iostream>
#include <sstream>

namespace CadrelleHost
{
    namespace
    {
        // Two looks this far apart must match for the window to count as settled, so a repaint
        // that pauses for longer than this is taken as finished.
        constexpr int settleStepMs = 250;

        // The window's first paint: the plug-in restores, compiles and lays out first.
        constexpr int firstLookMs = 750;
        // With a first look at 750 ms and steps of 250 ms this allows at most 57 further looks.
        // The time a capture itself takes is not counted.
        constexpr int longestFirstWaitMs = 15000;

        // After an action only what it changed repaints; a blinking caret never settles, so the
        // wait has an end.
        constexpr int actionFirstLookMs = 150;
        // Tested before each step, so the wait can run slightly past it: looks come at 150, 400
        // and so on, the last at 3150 ms.
        constexpr int longestActionWaitMs = 3000;

        // Also the interval at which loadLeaderElsewhere polls for the lease.
        constexpr int gestureStepMs = 40;

        // The other instance's first lease is written on the message thread once its parameter
        // change has been applied.
        constexpr int longestLeaderWaitMs = 5000;

        // The welcome version the plug-in asks under; stored as seen, the welcome stays hidden.
        constexpr const char* welcomeVersion = "2026-08-26";

        /** The application-data folder the plug-in sees while the shot is taken. */
        class ScratchApplicationData
        {
        public:
            // The variable belongs to the whole process, so this object has to exist before an
            // instance of the plug-in is loaded, and a second instance gets the same folder.
            ScratchApplicationData()
            {
                // The result is not looked at here: seedSettings creates a folder further down and
                // reports when that does not work.
                folder.createDirectory();
                ::setenv ("VARNIK_APP_DATA_DIR", folder.getFullPathName().toRawUTF8(), 1);
            }

            // The folder goes with everything the plug-in wrote into it, so instances that use it
            // have to be gone by then.
            ~ScratchApplicationData() { folder.deleteRecursively(); }

            // Writes a document such as {"ui": {"theme": "catppuccin", "themeMode": "dark",
            // "scale": 1.0, "openGL": false}, "schema": 1}. Returns false when the folder or the
            // file cannot be written.
            bool seedSettings (const juce::String& theme, const juce::String& themeMode, double scale, bool openGL, bool welcomeSeen) const
            {
                // A bare pointer only until it is wrapped in a juce::var below; from then on the
                // var's reference count owns it and nothing here deletes it.
                auto* ui = new juce::DynamicObject();
                ui->setProperty ("theme", theme);
                ui->setProperty ("themeMode", themeMode);
                ui->setProperty ("scale", scale);
                ui->setProperty ("openGL", openGL);

                auto* settings = new juce::DynamicObject();
                settings->setProperty ("ui", juce::var (ui));
                settings->setProperty ("schema", 1);

                // For an unseen welcome the whole entry is left out rather than written with
                // another value.
                if (welcomeSeen)
                {
                    auto* telemetry = new juce::DynamicObject();
                    telemetry->setProperty ("welcome_version", welcomeVersion);
                    settings->setProperty ("telemetry", juce::var (telemetry));
                }

                const auto file = folder.getChildFile ("VARNIK/Cadrelle/settings.json");
                // The order matters: the file can only be written once its parent folder exists,
                // and && skips the write when creating the folder failed.
                return file.getParentDirectory().createDirectory().wasOk()
                    && file.replaceWithText (juce::JSON::toString (juce::var (settings), true));
            }

            /** Where an instance that leads keeps its lease, below the scratch folder. */
            juce::File leaderFile() const { return folder.getChildFile ("VARNIK/Cadrelle/leader-sync.json"); }

            /** Copies the project files of source into the project library's folder. */
            bool seedProjects (const juce::File& source) const
            {
                const auto projects = folder.getChildFile ("VARNIK/Cadrelle/projects");

                // The source is checked first, so a wrong path leaves no empty projects folder
                // behind.
                if (! source.isDirectory() || ! projects.createDirectory().wasOk())
                    return false;

                // Looks only at the top level of source. The first copy that fails ends the loop
                // and leaves the earlier copies in place; a folder without JSON files counts as
                // success.
                for (const auto& file : source.findChildFiles (juce::File::findFiles, false, "*.json"))
                    if (! file.copyFileTo (projects.getChildFile (file.getFileName())))
                        return false;

                return true;
            }

        private:
            // The random part gives each run a folder of its own, so shots taken at the same time
            // do not share settings or a lease.
            const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                          .getChildFile ("cadrelle-shot-" + juce::Uuid().toString());
        };

        // An invalid image equals nothing, not even another invalid one, so two failed captures
        // are never mistaken for a settled window.
        bool sameImages (const juce::Image& a, const juce::Image& b)
        {
            // The bounds must agree before the loop below, which walks both images with the width
            // and height of the first.
            if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
                return false;

            const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);

            // Compared row by row because rows may be padded in memory and the padding says
            // nothing about the picture. A row of 600 pixels at 4 bytes each compares 2400 bytes.
            for (int y = 0; y < a.getHeight(); ++y)
                if (std::memcmp (first.getLinePointer (y), second.getLinePointer (y), (size_t) (a.getWidth() * first.pixelStride)) != 0)
                    return false;

            return true;
        }

        /** The window on the screen, as the host shows the plug-in's editor. */
        class ShownWindow
        {
        public:
            // Keeps only a reference: the editor stays the caller's and must outlive this object.
            explicit ShownWindow (juce::AudioProcessorEditor& editorToShow) : editor (editorToShow)
            {
                window.setOpaque (true);
                window.setSize (editor.getWidth(), editor.getHeight());
                window.addAndMakeVisible (editor);
                window.setTopLeftPosition (0, 0);
                // Creates the native window, so getHandle, and with it capture and toScreen, work
                // only from here on.
                window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
                window.setVisible (true);
                // The argument also asks for the keyboard focus, which typed keys need to reach
                // the editor.
                window.toFront (true);
            }

            // Detaches the editor without deleting it, so its owner can still destroy it
            // afterwards.
            ~ShownWindow() { window.removeChildComponent (&editor); }

            unsigned long getHandle() const
            {
                // On X11 JUCE hands out the window's id as a void pointer; the integer of pointer
                // size in between turns it back into a number.
                return (unsigned long) (juce::pointer_sized_int) window.getPeer()->getNativeHandle();
            }

            juce::Image capture() const { return captureXWindow (getHandle(), window.getWidth(), window.getHeight()); }

            /** Lets the plug-in paint until two looks a moment apart show the same pixels: its
                message loop has gone idle and its repaint is done. */
            juce::Image captureWhenSettled (int firstLook, int longestWait) const
            {
                // Running the dispatch loop instead of sleeping is what lets the editor paint at
                // all, since it paints on this thread. The earliest possible result is the second
                // look, for a first paint at 750 + 250 = 1000 ms.
                auto* messageManager = juce::MessageManager::getInstance();
                messageManager->runDispatchLoopUntil (firstLook);
                auto previous = capture();

                for (int waited = firstLook; waited < longestWait; waited += settleStepMs)
                {
                    messageManager->runDispatchLoopUntil (settleStepMs);
                    auto current = capture();

                    if (sameImages (previous, current))
                        return current;

                    previous = std::move (current);
                }

                // Time ran out while the picture was still changing, or could not be captured: the
                // newest look is returned as it is, so callers must be ready for an invalid image.
                return previous;
            }

            /** A point of the logical canvas in screen pixels, through the window's scale. */
            juce::Point<int> toScreen (const XTestInput& input, juce::Point<float> logical) const
            {
                // The width alone gives the scale for both axes. On a canvas 600 wide, a window
                // 900 pixels wide has scale 1.5, and the logical point 100,40 becomes pixel 150,60
                // of the window.
                const auto scale = (float) window.getWidth() / (float) logicalCanvasWidth;
                return input.toScreen (getHandle(), (logical * scale).roundToInt());
            }

        private:
            juce::AudioProcessorEditor& editor;
            juce::Component window;
        };

        /** A short pause between the steps of one gesture, as a hand makes them. */
        void pauseBetweenSteps()
        {
            // The message loop runs during the pause, so the plug-in can handle the last input
            // event before the next one is sent.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (gestureStepMs);
        }

        const XTestInput::Steps handSteps { pauseBetweenSteps, pauseBetweenSteps, gestureStepMs };

        /** Performs one action on the shown window through the X server's own input. */
        juce::Result perform (const WindowAction& action, const ShownWindow& shown, XTestInput& input)
        {
            using Kind = WindowAction::Kind;

            switch (action.kind)
            {
                case Kind::click:
                case Kind::rightClick:
                    // X numbers the buttons: 1 is the left one, 3 the right one.
                    input.click (shown.toScreen (input, action.point), action.kind == Kind::rightClick ? 3 : 1, handSteps);
                    break;

                // The button goes down and is not released here: runShotCommand lets go after the
                // last action's picture, so that picture shows the held state.
                case Kind::hold:
                    input.movePointerTo (shown.toScreen (input, action.point));
                    pauseBetweenSteps();
                    input.setButton (1, true);
                    break;

                case Kind::hover:
                    input.movePointerTo (shown.toScreen (input, action.point));
                    break;

                case Kind::drag:
                    input.drag (shown.toScreen (input, action.point), shown.toScreen (input, action.dragEnd), handSteps);
                    break;

                case Kind::key:
                    // The failure quotes the option as it was given and ends the run without a
                    // picture.
                    if (! input.pressKey (action.key))
                        return juce::Result::fail ("'" + action.asGiven + "': the X server's keyboard has no such key");
                    break;

                case Kind::type:
                    if (! input.typeText (action.text))
                        return juce::Result::fail ("'" + action.asGiven + "': the X server's keyboard cannot type it");
                    break;

                case Kind::wait:
                    // The settling wait of runShotCommand comes on top: a wait of 2000 ms leads to
                    // a picture after 2000 + 150 + 250 = 2400 ms at the earliest.
                    juce::MessageManager::getInstance()->runDispatchLoopUntil (action.waitMs);
                    break;
            }

            return juce::Result::ok();
        }

        // For runs that break down although the options were well formed; usageError differs only
        // in the exit code.
        int fail (const juce::String& message)
        {
            std::cerr << "cadrelle-host: " << message << '\n';
            return ExitCode::failure;
        }

        /** A second instance of the plug-in in this process, put in Leader mode, as another
            track of the same host would be; nullptr with an error when it does not lead. */
        std::unique_ptr<juce::AudioPluginInstance> loadLeaderElsewhere (const juce::File& pluginBundle,
                                                                        const ScratchApplicationData& appData,
                                                                        juce::String& error)
        {
            auto leader = loadVst3Plugin (pluginBundle, 48000.0, 512, error);

            if (leader == nullptr)
                return nullptr;

            // Leader is the middle one of Sync Mode's three values. Its report would read as a
            // setting of the shown instance, so it is kept out of the output.
            std::ostringstream report;
            if (const auto applied = applyParameterSettings (*leader, { { "syncMode", 0.5f } }, report); applied.failed())
            {
                error = applied.getErrorMessage();
                return nullptr;
            }

            // The lease is written on the message thread, which is this one, so the wait has to
            // pump messages; a plain sleep would hold back the very file it waits for. Steps of 40
            // ms make at most 125 rounds.
            for (int waited = 0; waited < longestLeaderWaitMs && ! appData.leaderFile().existsAsFile(); waited += gestureStepMs)
                pauseBetweenSteps();

            // The loop ends both when the file appears and when time runs out, so the file decides
            // once more.
            if (! appData.leaderFile().existsAsFile())
            {
                error = "the second instance did not take the lead (no " + appData.leaderFile().getFullPathName() + ")";
                return nullptr;
            }

            std::cout << "leader elsewhere: a second instance leads\n";
            return leader;
        }

        int usageError (const juce::String& message)
        {
            std::cerr << "cadrelle-host: " << message << '\n';
            return ExitCode::badUsage;
        }
    }

    int runShotCommand (const Invocation& invocation, const juce::File& pluginBundle)
    {
        // The value is split at its first colon: "catppuccin:light" gives the family "catppuccin"
        // in light mode, and "catppuccin" alone means dark. ":light" has no family and
        // "catppuccin:" an empty mode, so both are refused below.
        const auto themeOption = invocation.hasOption ("theme") ? invocation.getOption ("theme") : juce::String ("catppuccin");
        const auto theme = themeOption.upToFirstOccurrenceOf (":", false, false);
        const auto mode = themeOption.contains (":") ? themeOption.fromFirstOccurrenceOf (":", false, false) : juce::String ("dark");

        if (theme.isEmpty() || (mode != "dark" && mode != "light"))
            return usageError ("--theme takes FAMILY, FAMILY:dark or FAMILY:light");

        if (! invocation.hasOption ("out"))
            return usageError ("shot needs --out FILE.png");

        const auto scaleText = invocation.hasOption ("scale") ? invocation.getOption ("scale").trim() : juce::String ("1.0");
        const auto scale = scaleText.getDoubleValue();

        // The characters are checked as well because getDoubleValue stops at the first one it
        // cannot use and would read "1.5x" as 1.5. An empty value reads as 0 and fails the range.
        if (! scaleText.containsOnly ("0123456789.") || scale < 0.5 || scale > 2.0)
            return usageError ("--scale takes a UI scale from 0.5 to 2.0");

        const auto openGLText = invocation.hasOption ("opengl") ? invocation.getOption ("opengl") : juce::String ("off");

        if (openGLText != "on" && openGLText != "off")
            return usageError ("--opengl takes on or off");

        const auto welcomeText = invocation.hasOption ("welcome") ? invocation.getOption ("welcome") : juce::String ("seen");

        if (welcomeText != "seen" && welcomeText != "show")
            return usageError ("--welcome takes seen or show");

        juce::String error;
        const auto parameterSettings = parseParameterSettings (invocation.getOptionValues ("param"), error);

        if (! parameterSettings.has_value())
            return usageError (error);

        // Parsed before anything is created or loaded, so a mistyped action ends the run at once
        // instead of halfway through the gestures.
        const auto actions = parseWindowActions (invocation.orderedOptions, error);

        if (! actions.has_value())
            return usageError (error);

        XTestInput input;

        // Only actions need the extension; a plain picture is taken without it.
        if (! actions->empty() && ! input.isReady())
            return fail ("the X server has no XTEST extension to press, move and type with");

        const auto out = invocation.getFileOption ("out");
        // Declared before the plug-in instances and therefore destroyed after them, on early
        // returns too, so the folder is not deleted while an instance still uses it.
        const ScratchApplicationData appData;

        if (! appData.seedSettings (theme, mode, scale, openGLText == "on", welcomeText == "seen"))
            return fail ("cannot write the scratch settings");

        if (invocation.hasOption ("projects") && ! appData.seedProjects (invocation.getFileOption ("projects")))
            return fail ("cannot copy the project files of " + invocation.getFileOption ("projects").getFullPathName());

        // Only now: the scratch settings above live in the host's own temporary folder.
        if (invocation.hasOption ("temp-folder"))
            ::setenv ("TMPDIR", invocation.getOption ("temp-folder").toRawUTF8(), 1);

        auto plugin = loadVst3Plugin (pluginBundle, 48000.0, 512, error);

        if (plugin == nullptr)
            return fail (error);

        // The state comes before the parameter settings, so that a value given on the command line
        // wins over the one in the file. The stack size 0 restores on this thread.
        if (invocation.hasOption ("state"))
            if (const auto restored = restorePluginState (*plugin, invocation.getFileOption ("state"), 0, std::cout); restored.failed())
                return fail (restored.getErrorMessage());

        // Reported as bad usage because the settings come straight from the command line.
        if (const auto applied = applyParameterSettings (*plugin, *parameterSettings, std::cout); applied.failed())
            return usageError (applied.getErrorMessage());

        // Destroyed after the shown instance, so the window sees it lead until it closes.
        std::unique_ptr<juce::AudioPluginInstance> leaderElsewhere;

        if (invocation.hasOption ("leader-elsewhere"))
            if (leaderElsewhere = loadLeaderElsewhere (pluginBundle, appData, error); leaderElsewhere == nullptr)
                return fail (error);

        // The caller owns the editor and must delete it before the plug-in that made it.
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());

        if (editor == nullptr)
            return fail ("the plug-in has no editor");

        juce::Image image;

        {
            // The inner scope closes the window and detaches the editor before the editor is
            // destroyed below.
            const ShownWindow shown (*editor);
            image = shown.captureWhenSettled (firstLookMs, longestFirstWaitMs);

            for (const auto& action : *actions)
            {
                if (const auto done = perform (action, shown, input); done.failed())
                    return fail (done.getErrorMessage());

                std::cout << "action: " << action.asGiven << '\n';
                // Replaces the earlier picture, so the PNG shows the window after the last action.
                image = shown.captureWhenSettled (actionFirstLookMs, longestActionWaitMs);
            }

            // A hold lasts through the picture; the state is saved once the hand lets go.
            input.releaseHeldButtons();
            // The picture is dropped; the call is there to run the message loop, so that the
            // plug-in has dealt with the release before its state is saved.
            shown.captureWhenSettled (actionFirstLookMs, longestActionWaitMs);

            if (invocation.hasOption ("save-state"))
                if (const auto saved = savePluginState (*plugin, invocation.getFileOption ("save-state"), std::cout); saved.failed())
                    return fail (saved.getErrorMessage());
        }

        // The editor has to go before its plug-in, and the leading instance goes last.
        editor.reset();
        plugin.reset();
        leaderElsewhere.reset();

        if (! image.isValid())
            return fail ("cannot read the window's pixels from the X server");

        out.getParentDirectory().createDirectory();
        // A FileOutputStream appends to a file that exists, so without this the new picture would
        // land behind the old one's bytes.
        out.deleteFile();
        juce::FileOutputStream stream (out);

        if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
            return fail ("cannot write " + out.getFullPathName());

        std::cout << "window " << image.getWidth() << " x " << image.getHeight() << ": " << out.getFullPathName() << '\n';
        return ExitCode::success;
    }
}
