#include "kit/ScratchFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
    /** Runs cadrelle-host shot on the built plug-in and loads the picture it wrote. */
    juce::Image takeShot (const juce::StringArray& extraArguments, const juce::File& out)
    {
        juce::StringArray command { CADRELLE_HOST_PATH, "shot", "--out", out.getFullPathName() };
        command.addArray (extraArguments);

        juce::ChildProcess host;

        if (! host.start (command) || ! host.waitForProcessToFinish (60000))
            return {};

        const auto output = host.readAllProcessOutput();

        if (host.getExitCode() != 0)
        {
            ADD_FAILURE() << output;
            return {};
        }

        return juce::ImageFileFormat::loadFrom (out);
    }
}

TEST (HostShot, WindowShowsTheCanvasInTheThemeAskedFor)
{
    const ScratchFolder scratch;

    const struct
    {
        juce::StringArray arguments;
        juce::uint32 blankCanvas;
    } cases[] = {
        { {}, 0xff1e1e2e },
        { { "--theme", "catppuccin:light" }, 0xffeff1f5 },
        { { "--theme", "dracula" }, 0xff282a36 },
    };

    for (const auto& c : cases)
    {
        const auto picture = takeShot (c.arguments, scratch.base.getChildFile ("shot.png"));
        ASSERT_TRUE (picture.isValid()) << c.arguments.joinIntoString (" ");
        EXPECT_EQ (picture.getWidth(), 600);
        EXPECT_EQ (picture.getHeight(), 860);

        for (const auto point : { juce::Point<int> (300, 400), juce::Point<int> (5, 5), juce::Point<int> (590, 60) })
            EXPECT_EQ (picture.getPixelAt (point.x, point.y).getARGB(), c.blankCanvas) << c.arguments.joinIntoString (" ") << " at " << point.toString();
    }
}

TEST (HostShot, TheWindowTakesTheScaleAskedForAndDrawsWithAndWithoutOpenGL)
{
    const ScratchFolder scratch;

    const struct
    {
        const char* scale;
        const char* openGL;
        int width, height;
    } cases[] = {
        { "0.5", "off", 300, 430 },
        { "1.0", "off", 600, 860 },
        { "2.0", "off", 1200, 1720 },
        { "1.0", "on", 600, 860 },
    };

    for (const auto& c : cases)
    {
        const auto trace = juce::String ("--scale ") + c.scale + " --opengl " + c.openGL;
        const auto picture = takeShot ({ "--scale", c.scale, "--opengl", c.openGL }, scratch.base.getChildFile ("shot.png"));
        ASSERT_TRUE (picture.isValid()) << trace;
        EXPECT_EQ (picture.getWidth(), c.width) << trace;
        EXPECT_EQ (picture.getHeight(), c.height) << trace;
        EXPECT_EQ (picture.getPixelAt (c.width / 2, c.height / 2).getARGB(), 0xff1e1e2e) << trace << ": the canvas is drawn";
    }
}
