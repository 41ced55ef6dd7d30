/*
 * Runs the host program's shot command as a separate process and judges it from outside, by exit
 * code, printed text, the PNG it writes and the state it saves. runShot starts the process;
 * takeShot builds on it for the tests that compare pixels, while the tests of clicks and
 * parameters call it directly and read the saved XML through savedStateField. Each run starts a
 * new process, so cases share nothing but the scratch folder of their test, where file names are
 * reused from case to case.
 */
#include "io/ScratchFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
    struct HostRun
    {
        // Stays -1 when the process could not be started or did not end in time, so such a run
        // matches neither the 0 nor the 2 that the tests expect.
        int exitCode = -1;
        juce::String output; // standard output and standard error
    };

    HostRun runShot (const juce::StringArray& extraArguments, const juce::File& out)
    {
        // Arguments go over as a list and not as one command line, so a value that holds a space
        // or a tab, such as "a\tb", reaches the host as a single argument.
        juce::StringArray command { CADRELLE_HOST_PATH, "shot", "--out", out.getFullPathName() };
        command.addArray (extraArguments);

        juce::ChildProcess host;

        // The wait is 60000 ms, a minute for each run. By default start() captures both output
        // streams, which is why error messages can be looked up in output.
        if (! host.start (command) || ! host.waitForProcessToFinish (60000))
            return {};

        const auto output = host.readAllProcessOutput();
        return { (int) host.getExitCode(), output };
    }

    /** Runs cadrelle-host shot on the built plug-in and loads the picture it wrote. */
    juce::Image takeShot (const juce::StringArray& extraArguments, const juce::File& out)
    {
        const auto run = runShot (extraArguments, out);

        if (run.exitCode != 0)
        {
            // A function that returns a value cannot use ASSERT_*, so the failure is recorded here
            // and an invalid image goes back; the caller's ASSERT_TRUE on isValid() then ends the
            // test before any pixel is read.
            ADD_FAILURE() << run.exitCode << ": " << run.output;
            return {};
        }

        // A file that is absent or cannot be decoded also gives an invalid image, so exit code 0
        // without a picture still fails in the caller.
        return juce::ImageFileFormat::loadFrom (out);
    }

    /** A whole-number field of a state saved by --save-state; -1 when it has none. */
    int savedStateField (const juce::File& savedState, const char* field)
    {
        // A missing or malformed file parses to null and ends as -1 too. The modes expected by the
        // tests are 0 or higher, so a state that was not written cannot pass for a saved one.
        const auto document = juce::parseXML (savedState);

        if (document == nullptr)
            return -1;

        const auto* state = document->getChildByName ("PersistentState");
        return state != nullptr ? state->getIntAttribute (field, -1) : -1;
    }

    int savedOutputLayerMode (const juce::File& savedState)
    {
        return savedStateField (savedState, "outputLayerMode");
    }
}

TEST (HostShot, WindowShowsTheCanvasInTheThemeAskedFor)
{
    const ScratchFolder scratch;

    const struct
    {
        // The empty list runs the host without a theme argument and pins its default look, here
        // the dark canvas 0xff1e1e2e.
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

        // Points the panels and the piano roll leave bare.
        for (const auto point : { juce::Point<int> (5, 400), juce::Point<int> (5, 5), juce::Point<int> (590, 60) })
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
        // The 600 x 860 canvas times the scale: 0.5 gives 300 x 430. Dividing the width by 120
        // keeps the probed pixel near canvas x 5 at each scale: 2, 5 and 10 for widths 300, 600
        // and 1200.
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
        // Halfway down the left margin, beside the piano roll.
        EXPECT_EQ (picture.getPixelAt (c.width / 120, c.height / 2).getARGB(), 0xff1e1e2e) << trace << ": the canvas is drawn";
    }
}

TEST (HostShot, TheDemoSongsWindowPaintsItsPanelsAndTheHeaderDivider)
{
    const ScratchFolder scratch;
    const auto picture = takeShot ({ "--state", CADRELLE_DEMO_SONG, "--theme", "catppuccin" }, scratch.base.getChildFile ("demo.png"));
    ASSERT_TRUE (picture.isValid());

    // Pixels are compared exactly, so the points must avoid text, controls and smoothed edges.
    // base is the bare canvas, surface0 a panel's fill, surface2 the outlines and the header
    // divider.
    constexpr juce::uint32 base = 0xff1e1e2e, surface0 = 0xff313244, surface2 = 0xff585b70;

    // Each panel: a point inside it that no control covers, and a point on its left outline.
    const struct { const char* panel; juce::Point<int> inside, outline; } panels[] {
        { "sections", { 15, 185 }, { 10, 150 } },
        { "outputs", { 585, 170 }, { 368, 150 } },
        { "arrangement", { 300, 281 }, { 10, 240 } },
        { "status", { 15, 828 }, { 10, 828 } },
    };

    for (const auto& p : panels)
    {
        EXPECT_EQ (picture.getPixelAt (p.inside.x, p.inside.y).getARGB(), surface0) << p.panel;
        EXPECT_EQ (picture.getPixelAt (p.outline.x, p.outline.y).getARGB(), surface2) << p.panel;
    }

    EXPECT_EQ (picture.getPixelAt (300, 55).getARGB(), surface2) << "header divider";
    // The rows directly above and below y 55 must already be canvas, which pins the divider to a
    // thickness of one pixel.
    for (const auto y : { 54, 56, 98 })
        EXPECT_EQ (picture.getPixelAt (300, y).getARGB(), base) << "canvas at y " << y;
}

TEST (HostShot, TheLightAndDarkLooksPaintCanvasPanelsAndTheSelectedTab)
{
    const ScratchFolder scratch;

    const struct
    {
        const char* theme;
        // Canvas and panel differ only slightly in the light look (0xffeff1f5 against 0xfff6f8fc),
        // so a panel that was not painted shows up only because the comparison is exact.
        juce::uint32 canvas, panel, bodyTabBar;
    } cases[] {
        { "catppuccin", 0xff1e1e2e, 0xff313244, 0xff89b4fa },
        { "catppuccin:light", 0xffeff1f5, 0xfff6f8fc, 0xff1e66f5 },
    };

    for (const auto& c : cases)
    {
        const auto picture = takeShot ({ "--state", CADRELLE_DEMO_SONG, "--theme", c.theme }, scratch.base.getChildFile ("look.png"));
        ASSERT_TRUE (picture.isValid()) << c.theme;

        EXPECT_EQ (picture.getPixelAt (5, 600).getARGB(), c.canvas) << c.theme << ": canvas beside the piano roll";
        EXPECT_EQ (picture.getPixelAt (15, 185).getARGB(), c.panel) << c.theme << ": sections panel";
        EXPECT_EQ (picture.getPixelAt (300, 281).getARGB(), c.panel) << c.theme << ": arrangement panel";
        // The bar at the left edge of the selected Body tab, in the voice's colour.
        EXPECT_EQ (picture.getPixelAt (20, 241).getARGB(), c.bodyTabBar) << c.theme << ": Body tab bar";
    }
}

TEST (HostShot, AMalformedWindowActionIsAUsageErrorThatNamesIt)
{
    const ScratchFolder scratch;

    const struct
    {
        juce::StringArray arguments;
        // The option and its value inside quotes, as the message must print them; the option alone
        // would not tell which of several actions was refused.
        const char* named;
    } cases[] {
        { { "--click", "453" }, "'--click 453'" },
        { { "--click", "453," }, "'--click 453,'" },
        { { "--hover", "x,10" }, "'--hover x,10'" },
        { { "--right-click", "600,10" }, "'--right-click 600,10'" },
        { { "--hold", "10,-1" }, "'--hold 10,-1'" },
        { { "--drag", "10,10" }, "'--drag 10,10'" },
        { { "--drag", "10,10:10,900" }, "'--drag 10,10:10,900'" },
        { { "--key", "f13" }, "'--key f13'" },
        { { "--key", "hyper+z" }, "'--key hyper+z'" },
        { { "--key", "ctrl+" }, "'--key ctrl+'" },
        { { "--type", "a\tb" }, "'--type a\tb'" },
        { { "--wait", "-5" }, "'--wait -5'" },
        { { "--wait", "60001" }, "'--wait 60001'" },
        // A good action before the bad one is not run: nothing is loaded before every action reads.
        { { "--click", "10,10", "--key", "meta" }, "'--key meta'" },
    };

    for (const auto& c : cases)
    {
        // No case may write this file, so it needs no deletion between cases; once one case did
        // write it, the later ones would fail as well.
        const auto out = scratch.base.getChildFile ("never.png");
        const auto run = runShot (c.arguments, out);
        const auto trace = c.arguments.joinIntoString (" ");
        EXPECT_EQ (run.exitCode, 2) << trace << ": " << run.output;
        EXPECT_TRUE (run.output.contains (c.named)) << trace << ": " << run.output;
        EXPECT_FALSE (out.exists()) << trace;
    }
}

TEST (HostShot, AClickOnAnOutputPillAtAnyScaleIsSavedInTheState)
{
    const ScratchFolder scratch;

    const struct
    {
        const char* scale;
        const char* pill;
        // Points are in canvas units at any scale. 453,142 hits Bass at 1.0 and at 2.0, where it
        // lies at pixel 906,284; at 0.5 an x of 553 taken as pixels would fall outside the
        // 300-pixel window.
        const char* point;
        int outputLayerMode;
    } cases[] {
        { "1.0", "Bass", "453,142", 1 },
        { "2.0", "Bass", "453,142", 1 },
        { "0.5", "Shimmer", "553,142", 3 },
        { "2.0", "Body", "503,142", 2 },
    };

    for (const auto& c : cases)
    {
        const auto trace = juce::String (c.pill) + " at scale " + c.scale;
        const auto saved = scratch.base.getChildFile ("saved.xml");
        // Without this a run that saved nothing would be judged by the file of the case before:
        // the first two cases both expect 1, so the second would pass on the first one's result.
        saved.deleteFile();
        const auto run = runShot ({ "--state", CADRELLE_DEMO_SONG, "--scale", c.scale, "--click", c.point, "--save-state", saved.getFullPathName() },
                                  scratch.base.getChildFile ("pill.png"));
        ASSERT_EQ (run.exitCode, 0) << trace << ": " << run.output;
        EXPECT_TRUE (run.output.contains (juce::String ("action: --click ") + c.point)) << trace;
        EXPECT_EQ (savedOutputLayerMode (saved), c.outputLayerMode) << trace;
    }
}

// The final mode tells the orders apart: as given the run ends on All, 0; with the clicks swapped
// it would end on Bass, 1; with the parameter set last, on Shimmer, 3.
TEST (HostShot, ActionsRunInTheOrderGivenAndAParamIsSetBeforeTheWindowOpens)
{
    const ScratchFolder scratch;
    const auto saved = scratch.base.getChildFile ("saved.xml");

    // Shimmer (0.5 of seven choices) by parameter, then Bass, then All by clicks: the last click stands.
    const auto run = runShot ({ "--state", CADRELLE_DEMO_SONG, "--param", "outputLayerMode=0.5", "--click", "453,142",
                                "--wait", "100", "--click", "404,142", "--save-state", saved.getFullPathName() },
                              scratch.base.getChildFile ("order.png"));
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (savedOutputLayerMode (saved), 0);

    // The clicks above hide what the parameter did, so a second run without them shows that it
    // took effect: seven choices have indices 0 to 6, and 0.5 * 6 = 3.
    const auto untouched = scratch.base.getChildFile ("param.xml");
    ASSERT_EQ (runShot ({ "--state", CADRELLE_DEMO_SONG, "--param", "outputLayerMode=0.5", "--save-state", untouched.getFullPathName() },
                        scratch.base.getChildFile ("param.png"))
                   .exitCode,
               0);
    EXPECT_EQ (savedOutputLayerMode (untouched), 3);
}

TEST (HostShot, WithALeaderElsewhereAClickOnLeaderAsksAndKeepsTheModeOff)
{
    const ScratchFolder scratch;

    const struct
    {
        bool leaderElsewhere;
        // 1 is leader and 0 is off. The case without another leader shows that the click does land
        // on Leader, so the 0 in the other case comes from the unanswered question and not from a
        // missed button.
        int savedSyncMode;
    } cases[] {
        { false, 1 },
        { true, 0 },
    };

    for (const auto& c : cases)
    {
        const auto trace = c.leaderElsewhere ? "with a leader elsewhere" : "alone";
        const auto saved = scratch.base.getChildFile ("saved.xml");
        // With the old file gone, a run that saves no state reads as -1 and fails, whichever mode
        // the case expects.
        saved.deleteFile();
        juce::StringArray arguments { "--state", CADRELLE_DEMO_SONG, "--click", "518,76", "--save-state", saved.getFullPathName() };

        if (c.leaderElsewhere)
            arguments.add ("--leader-elsewhere");

        const auto run = runShot (arguments, scratch.base.getChildFile ("leader.png"));
        ASSERT_EQ (run.exitCode, 0) << trace << ": " << run.output;
        // Compared in both directions: the line must appear when a second instance was asked for
        // and must be absent when the window is alone.
        EXPECT_EQ (run.output.contains ("leader elsewhere: a second instance leads"), c.leaderElsewhere) << trace;

        EXPECT_EQ (savedStateField (saved, "syncMode"), c.savedSyncMode) << trace;
    }
}
