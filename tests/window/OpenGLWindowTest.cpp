/*
 * Switches a window's OpenGL rendering on and off and reads the outcome from three places: the
 * renderer lines on standard error, the context JUCE has attached, and the settings file. Each
 * test makes its ScopedAppDataFolder before anything that reads or writes settings, then the
 * component, then the rendering object built on it. Contexts come up and are given up some time
 * after the call that asks for them, so those results are polled with a time limit, while the
 * switch's own state is read straight away.
 */
#include "DesktopWindow.h"
#include "EditorWindow.h"
#include "io/ScopedAppDataFolder.h"
#include "kit/display/DisplayMenu.h"
#include "kit/display/OpenGLRendering.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace
{
    // A line with this start stands for one native context, so counting such lines counts
    // contexts.
    const juce::String rendererPrefix { "OpenGL renderer: " };
}

TEST (OpenGLWindow, EveryNewContextNamesItsRendererOnce)
{
    ScopedAppDataFolder appData;
    DesktopWindow window;
    varnik::OpenGLRendering rendering (window, "VARNIK/Cadrelle");
    // Capturing starts before the first switch, or the first context's line would be missed and
    // the counts would be one short.
    CapturedStandardError errors;
    const auto renderedLines = [&errors] { return errors.countLinesStartingWith (rendererPrefix); };

    rendering.setOpenGLEnabled (true, varnik::OpenGLRendering::Choice::forThisWindow);
    ASSERT_TRUE (EditorWindow::waitUntil ([&] { return renderedLines() == 1; })) << "Mesa gives a context under Xvfb";

    auto* first = juce::OpenGLContext::getContextAttachedTo (window);
    ASSERT_NE (first, nullptr);
    // The JUCE context object could stay while its native context is made anew, so both pointers
    // are kept and compared.
    const auto* native = first->getRawContext();
    rendering.setOpenGLEnabled (true, varnik::OpenGLRendering::Choice::forThisWindow);
    // A new context is the only way to another line.
    EXPECT_EQ (juce::OpenGLContext::getContextAttachedTo (window), first) << "switching on twice keeps the one context";
    EXPECT_EQ (first->getRawContext(), native);
    EXPECT_EQ (renderedLines(), 1);

    rendering.setOpenGLEnabled (false, varnik::OpenGLRendering::Choice::forThisWindow);
    EXPECT_FALSE (rendering.hasContext());
    rendering.setOpenGLEnabled (true, varnik::OpenGLRendering::Choice::forThisWindow);
    // The count runs over the whole test: one line from the first context and one from this, so 2.
    EXPECT_TRUE (EditorWindow::waitUntil ([&] { return renderedLines() == 2; })) << "a fresh context after off";
    EXPECT_TRUE (rendering.isOpenGLEnabled());
}

TEST (OpenGLWindow, TheStartUpChoiceReadsTheStoredSwitchAndTheVariable)
{
    struct Case
    {
        // A void value means that nothing is stored, which differs from a stored false; a null
        // environment means the variable is unset.
        juce::var stored;
        const char* environment;
        bool expectedOn;
    };

    // A stored choice decides first: true wins over "0". With nothing stored, "0" turns rendering
    // off even with spaces round it, and with neither present it starts on.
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
        // Read after the case's own write, so a difference later can only come from the start-up
        // choice.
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
    // Switched on for this window only, so the first menu pick has something to turn off and the
    // false found in the store comes from that pick.
    rendering.setOpenGLEnabled (true, varnik::OpenGLRendering::Choice::forThisWindow);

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

    // Taken before the switch, so the measured time can't be shorter than the real wait. The
    // unsigned difference also survives the counter wrapping: from 4294967290 to 10 gives 16.
    const auto enabled = juce::Time::getMillisecondCounter();
    rendering.setOpenGLEnabled (true, varnik::OpenGLRendering::Choice::forThisWindow);
    // The context counts as attached before its native part exists; without this check the wait
    // below could pass on a context that was never there.
    ASSERT_TRUE (rendering.hasContext());

    ASSERT_TRUE (EditorWindow::waitUntil ([&] { return ! rendering.hasContext(); }));
    EXPECT_GE (juce::Time::getMillisecondCounter() - enabled, varnik::OpenGLRendering::nativeContextPatienceMs) << "given up only after the patience";
    EXPECT_FALSE (rendering.isOpenGLEnabled());
    EXPECT_EQ (rendering.getButtonText(), "OpenGL Off");
    // Void, not false: a stored false would keep rendering off at the next start as well.
    EXPECT_TRUE (store.getProperty ("ui", "openGL").isVoid()) << "the fallback stores nothing";
}

// Holds only on a display without GLX, hence the separate suite name. The results are read right
// after the call, with no wait.
TEST (OpenGLWithoutGlx, AContextThatNeverComesUpFallsBackToSoftwareAndStoresNothing)
{
    ScopedAppDataFolder appData;
    const varnik::SettingsStore store ("VARNIK/Cadrelle");
    DesktopWindow window;
    varnik::OpenGLRendering rendering (window, "VARNIK/Cadrelle");

    // Decided at once: no timer is started for a context that is never made.
    rendering.setOpenGLEnabled (true, varnik::OpenGLRendering::Choice::forThisWindow);

    EXPECT_FALSE (rendering.hasContext()) << "no context is attached where it could never come up";
    EXPECT_FALSE (rendering.isOpenGLEnabled());
    EXPECT_EQ (rendering.getButtonText(), "OpenGL Off");
    EXPECT_TRUE (store.getProperty ("ui", "openGL").isVoid());
}
