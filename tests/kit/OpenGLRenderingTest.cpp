/*
 * Checks how the OpenGL switch gets its start-up state from a stored preference or the
 * VARNIK_OPENGL variable, and how a later switch is saved. The tests work in a scoped
 * application-data folder with a scoped variable, and read the settings through a store of their
 * own, separate from the control. Construction alone leaves the control off; applyStartupChoice
 * makes the decision.
 */
#include "ScopedAppDataFolder.h"
#include "kit/OpenGLRendering.h"

#include <gtest/gtest.h>

TEST (OpenGLRenderingStartup, AStoredBooleanWinsAndOnlyAnExactZeroSwitchesOff)
{
    struct Case
    {
        juce::var stored;
        const char* environment; // nullptr: unset
        bool expectedOn;
    };

    // Blanks around the variable's text do not matter, so " 0 " switches off, but "00" and "false"
    // are not a zero and leave OpenGL on.
    const Case cases[] = {
        { false, "1", false },
        { true, "0", true },
        { {}, " 0 ", false },
        { {}, "0", false },
        { {}, nullptr, true },
        { {}, "", true },
        { {}, "1", true },
        { {}, "00", true },
        { {}, "false", true },
        { 0, nullptr, true },        // a number is not a boolean: the variable decides
        { 0, "0", false },
        { "false", nullptr, true },  // nor is a text
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::JSON::toString (c.stored) + " / " + (c.environment != nullptr ? c.environment : "unset"));
        // A new folder for each row keeps one row's stored value from deciding the next.
        ScopedAppDataFolder appData;
        const varnik::SettingsStore store ("VARNIK/Cadrelle");
        // A void value stands for no preference, so nothing is written and the variable decides.
        if (! c.stored.isVoid())
            ASSERT_TRUE (store.setProperty ("ui", "openGL", c.stored));
        // Taken after the row's own write, so a later difference can only come from the control.
        const auto before = store.getSettingsFile().loadFileAsString();

        const ScopedEnvironmentVariable environment ("VARNIK_OPENGL", c.environment);
        juce::Component editor;
        varnik::OpenGLRendering rendering (editor, "VARNIK/Cadrelle");
        EXPECT_EQ (rendering.getButtonText(), "OpenGL Off") << "until the start-up choice is applied";

        rendering.applyStartupChoice();

        EXPECT_EQ (rendering.isOpenGLEnabled(), c.expectedOn);
        EXPECT_EQ (rendering.hasContext(), c.expectedOn);
        EXPECT_EQ (rendering.getButtonText(), c.expectedOn ? "OpenGL On" : "OpenGL Off");
        EXPECT_EQ (store.getSettingsFile().loadFileAsString(), before) << "the start-up choice is never stored";
    }
}

TEST (OpenGLRenderingSwitch, AClickStoresTheChoiceAndAFailedSaveOnlyChangesTheTooltip)
{
    ScopedAppDataFolder appData;
    const varnik::SettingsStore store ("VARNIK/Cadrelle");
    const ScopedEnvironmentVariable environment ("VARNIK_OPENGL", "0");
    juce::Component editor;
    varnik::OpenGLRendering rendering (editor, "VARNIK/Cadrelle");
    rendering.applyStartupChoice();

    // With true as the second argument the choice is written to the settings, even though the
    // control is already off.
    rendering.setOpenGLEnabled (false, true);
    EXPECT_EQ (store.getProperty ("ui", "openGL"), juce::var (false));
    EXPECT_TRUE (rendering.getTooltip().startsWith ("Use GPU rendering."));

    // A plain file where the product folder belongs makes every write fail.
    ASSERT_TRUE (store.getSettingsFile().getParentDirectory().deleteRecursively());
    ASSERT_TRUE (store.getSettingsFile().getParentDirectory().replaceWithText ("not a folder"));

    rendering.setOpenGLEnabled (false, true);
    EXPECT_FALSE (rendering.isOpenGLEnabled());
    EXPECT_EQ (rendering.getTooltip(), "Rendering changed for this window. The preference could not be saved.");

    // Writes would still fail here, but false asks for no save, so the failure message goes away.
    rendering.setOpenGLEnabled (false, false);
    EXPECT_TRUE (rendering.getTooltip().startsWith ("Use GPU rendering.")) << "the next switch restores the tooltip";
}
