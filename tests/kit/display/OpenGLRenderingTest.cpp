/*
 * Checks the OpenGL switch in three stages: the start-up decision as a plain function of two
 * values, its effect on a control that has no display, and the saving of later choices. Because
 * the decision is separate from the window, its table needs neither settings nor a graphics
 * context. The other two tests use a scoped application-data folder and variable, and read the
 * file through their own store.
 */
#include "io/ScopedAppDataFolder.h"
#include "kit/display/OpenGLRendering.h"

#include <gtest/gtest.h>

TEST (OpenGLRenderingStartup, AStoredBooleanWinsAndOnlyAnExactZeroSwitchesOff)
{
    struct Case
    {
        juce::var stored;
        juce::String environment; // an unset variable reads as empty
        bool expectedOn;
    };

    // A stored boolean settles it whatever the variable says. Otherwise only a zero, with or
    // without blanks around it, switches off; "00" and "false" do not.
    const Case cases[] = {
        { false, "1", false },
        { true, "0", true },
        { {}, " 0 ", false },
        { {}, "0", false },
        { {}, "", true },
        { {}, "1", true },
        { {}, "00", true },
        { {}, "false", true },
        { 0, "", true },        // a number is not a boolean: the variable decides
        { 0, "0", false },
        { "false", "", true },  // nor is a text
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::JSON::toString (c.stored) + " / \"" + c.environment + "\"");
        EXPECT_EQ (varnik::OpenGLRendering::chooseAtStartup (c.stored, c.environment), c.expectedOn);
    }
}

TEST (OpenGLRenderingStartup, WithoutADisplayTheWindowDrawsInSoftwareAndNothingIsStored)
{
    ScopedAppDataFolder appData;
    const varnik::SettingsStore store ("VARNIK/Cadrelle");
    // nullptr leaves the variable unset. With nothing stored either, the decision would be on, as
    // the table's empty row shows, so the off state below comes from the missing display.
    const ScopedEnvironmentVariable environment ("VARNIK_OPENGL", nullptr);
    juce::Component editor;
    varnik::OpenGLRendering rendering (editor, "VARNIK/Cadrelle");
    EXPECT_EQ (rendering.getButtonText(), "OpenGL Off") << "until the start-up choice is applied";

    rendering.applyStartupChoice();

    EXPECT_FALSE (rendering.isOpenGLEnabled());
    EXPECT_FALSE (rendering.hasContext());
    // Holds only if neither building the store nor applying the choice creates the file.
    EXPECT_FALSE (store.getSettingsFile().exists()) << "the start-up choice is never stored";
}

TEST (OpenGLRenderingSwitch, AClickStoresTheChoiceAndAFailedSaveOnlyChangesTheTooltip)
{
    ScopedAppDataFolder appData;
    const varnik::SettingsStore store ("VARNIK/Cadrelle");
    // Starts the control off without a stored preference, so the values read below come from the
    // switches.
    const ScopedEnvironmentVariable environment ("VARNIK_OPENGL", "0");
    juce::Component editor;
    varnik::OpenGLRendering rendering (editor, "VARNIK/Cadrelle");
    rendering.applyStartupChoice();

    // What is remembered is the request, not the outcome.
    rendering.setOpenGLEnabled (true, varnik::OpenGLRendering::Choice::remembered);
    EXPECT_EQ (store.getProperty ("ui", "openGL"), juce::var (true)) << "the user's choice, even where GL is missing";
    rendering.setOpenGLEnabled (false, varnik::OpenGLRendering::Choice::remembered);
    EXPECT_EQ (store.getProperty ("ui", "openGL"), juce::var (false));
    EXPECT_TRUE (rendering.getTooltip().startsWith ("Use GPU rendering."));

    // A plain file where the product folder belongs makes every write fail.
    ASSERT_TRUE (store.getSettingsFile().getParentDirectory().deleteRecursively());
    // The folder has to be gone first, as a file cannot take the name of an existing directory.
    ASSERT_TRUE (store.getSettingsFile().getParentDirectory().replaceWithText ("not a folder"));

    rendering.setOpenGLEnabled (false, varnik::OpenGLRendering::Choice::remembered);
    // The switch itself must hold even though saving it failed.
    EXPECT_FALSE (rendering.isOpenGLEnabled());
    EXPECT_EQ (rendering.getTooltip(), "Rendering changed for this window. The preference could not be saved.");

    // The folder is still blocked, but a choice for this window alone needs no save, so the
    // failure message gives way to the usual text.
    rendering.setOpenGLEnabled (false, varnik::OpenGLRendering::Choice::forThisWindow);
    EXPECT_TRUE (rendering.getTooltip().startsWith ("Use GPU rendering.")) << "the next switch restores the tooltip";
}
