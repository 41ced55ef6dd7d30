#include "DesktopWindow.h"
#include "io/ScopedAppDataFolder.h"
#include "kit/display/DisplayMenu.h"
#include "kit/display/OpenGLRendering.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace
{
    constexpr int contextTimeoutMs = 5000;
    const juce::String rendererPrefix { "OpenGL renderer: " };
}

TEST (OpenGLWindow, EveryNewContextNamesItsRendererOnce)
{
    ScopedAppDataFolder appData;
    DesktopWindow window;
    varnik::OpenGLRendering rendering (window, "VARNIK/Cadrelle");
    CapturedStandardError errors;
    const auto renderedLines = [&errors] { return errors.countLinesStartingWith (rendererPrefix); };

    rendering.setOpenGLEnabled (true, false);
    ASSERT_TRUE (DesktopWindow::waitUntil ([&] { return renderedLines() == 1; }, contextTimeoutMs)) << "Mesa gives a context under Xvfb";

    rendering.setOpenGLEnabled (true, false);
    DesktopWindow::waitUntil ([] { return false; }, 600);
    EXPECT_EQ (renderedLines(), 1) << "switching on twice keeps the one context";

    rendering.setOpenGLEnabled (false, false);
    EXPECT_FALSE (rendering.hasContext());
    rendering.setOpenGLEnabled (true, false);
    EXPECT_TRUE (DesktopWindow::waitUntil ([&] { return renderedLines() == 2; }, contextTimeoutMs)) << "a fresh context after off";
    EXPECT_TRUE (rendering.isOpenGLEnabled());
}

TEST (OpenGLWindow, TheStartUpChoiceReadsTheStoredSwitchAndTheVariable)
{
    struct Case
    {
        juce::var stored;
        const char* environment;
        bool expectedOn;
    };

    const Case cases[] = { { false, nullptr, false }, { {}, " 0 ", false }, { {}, nullptr, true }, { true, "0", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::JSON::toString (c.stored) + " / " + (c.environment != nullptr ? c.environment : "unset"));
        ScopedAppDataFolder appData;
        const varnik::SettingsStore store ("VARNIK/Cadrelle");
        if (! c.stored.isVoid())
        {
            ASSERT_TRUE (store.setProperty ("ui", "openGL", c.stored));
        }
        const auto before = store.getSettingsFile().loadFileAsString();
        const ScopedEnvironmentVariable environment ("VARNIK_OPENGL", c.environment);
        DesktopWindow window;
        varnik::OpenGLRendering rendering (window, "VARNIK/Cadrelle");

        rendering.applyStartupChoice();

        EXPECT_EQ (rendering.isOpenGLEnabled(), c.expectedOn);
        EXPECT_EQ (rendering.getButtonText(), c.expectedOn ? "OpenGL On" : "OpenGL Off");
        EXPECT_EQ (store.getSettingsFile().loadFileAsString(), before) << "the start-up choice is never stored";
    }
}

TEST (OpenGLWindow, TheDisplayMenuItemSwitchesRenderingAndStoresEachChoice)
{
    ScopedAppDataFolder appData;
    const varnik::SettingsStore store ("VARNIK/Cadrelle");
    DesktopWindow window;
    juce::ComponentBoundsConstrainer constrainer;
    varnik::EditorScaling scaling (window, constrainer, "VARNIK/Cadrelle", {});
    varnik::OpenGLRendering rendering (window, "VARNIK/Cadrelle");
    varnik::ThemeMenu themeMenu ("VARNIK/Cadrelle");
    varnik::DisplayMenu menu (scaling, themeMenu, &rendering);
    rendering.setOpenGLEnabled (true, false);

    menu.handleMenuResult (varnik::DisplayMenu::openGLItemId);
    EXPECT_FALSE (rendering.isOpenGLEnabled());
    EXPECT_EQ (store.getProperty ("ui", "openGL"), juce::var (false));

    menu.handleMenuResult (varnik::DisplayMenu::openGLItemId);
    EXPECT_TRUE (rendering.isOpenGLEnabled());
    EXPECT_EQ (store.getProperty ("ui", "openGL"), juce::var (true));
}

TEST (OpenGLWindow, AContextThatDoesNotComeUpWhileTheEditorShowsIsGivenUp)
{
    ScopedAppDataFolder appData;
    const varnik::SettingsStore store ("VARNIK/Cadrelle");
    DesktopWindow window;
    // Showing, but with no area JUCE never creates the native context for it.
    juce::Component editor;
    window.addAndMakeVisible (editor);
    ASSERT_TRUE (editor.isShowing());
    varnik::OpenGLRendering rendering (editor, "VARNIK/Cadrelle");

    rendering.setOpenGLEnabled (true, false);
    ASSERT_TRUE (rendering.hasContext());
    DesktopWindow::waitUntil ([] { return false; }, 1000);
    EXPECT_TRUE (rendering.hasContext()) << "still waiting after a second";

    EXPECT_TRUE (DesktopWindow::waitUntil ([&] { return ! rendering.hasContext(); }, 3000));
    EXPECT_FALSE (rendering.isOpenGLEnabled());
    EXPECT_EQ (rendering.getButtonText(), "OpenGL Off");
    EXPECT_TRUE (store.getProperty ("ui", "openGL").isVoid()) << "the fallback stores nothing";
}

TEST (OpenGLWithoutGlx, AContextThatNeverComesUpFallsBackToSoftwareAndStoresNothing)
{
    ScopedAppDataFolder appData;
    const varnik::SettingsStore store ("VARNIK/Cadrelle");
    DesktopWindow window;
    varnik::OpenGLRendering rendering (window, "VARNIK/Cadrelle");

    rendering.setOpenGLEnabled (true, false);
    DesktopWindow::waitUntil ([] { return false; }, 500);

    EXPECT_FALSE (rendering.hasContext()) << "no context is attached where it could never come up";
    EXPECT_FALSE (rendering.isOpenGLEnabled());
    EXPECT_EQ (rendering.getButtonText(), "OpenGL Off");
    EXPECT_TRUE (store.getProperty ("ui", "openGL").isVoid());
}
