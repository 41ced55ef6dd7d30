/*
 * Drives a smooth-scrolling viewport with made-up wheel events and hand-run animation frames, and
 * checks where the view ends up. A plain wheel notch only sets the animator's target; the view
 * follows when frameAt moves the clock and advances a frame, so the results do not depend on real
 * time. Events the viewport does not use go to its parent, a recorder that counts them. The
 * fixture's members are public because some cases receive the fixture by reference.
 */
#include "kit/widgets/SmoothViewport.h"

#include "TestWaits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    /** Records the wheel events that reach it, as an outer scrollable area would take them. */
    struct WheelRecorder : juce::Component
    {
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++received; }
        int received = 0;
    };

    // The rest is zero, so isSmooth and isInertial are false and the event counts as a plain wheel
    // notch. A negative deltaY scrolls down.
    juce::MouseWheelDetails notch (float deltaY, float deltaX = 0.0f)
    {
        juce::MouseWheelDetails wheel {};
        wheel.deltaX = deltaX;
        wheel.deltaY = deltaY;
        return wheel;
    }

    /** A 200 x 100 help-dialog style viewport over 1000 px of content, at rest at the top,
        with frames driven by hand on a clock the test moves.
    */
    class SmoothViewportTest : public ::testing::Test
    {
    public:
        SmoothViewportTest()
        {
            outer.setBounds (0, 0, 200, 100);
            outer.addAndMakeVisible (viewport);
            content.setSize (200, 1000);
            viewport.setViewedComponent (&content, false);
            viewport.setScrollBarsShown (true, false, true, false);
            viewport.scrollPermissions = { true, false };
            viewport.setBounds (0, 0, 200, 100);
            viewport.getAnimator().setFrameEnvironment ({ [this] { return clock; }, [] { return true; } });
        }

        // The content is declared after the viewport and so is destroyed first; it is detached
        // here while both still exist.
        ~SmoothViewportTest() override { viewport.setViewedComponent (nullptr, false); }

        void wheel (const juce::MouseWheelDetails& details, juce::ModifierKeys mods = {})
        {
            const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, 10.0f }, mods,
                                          juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                          &viewport, &viewport, juce::Time::getCurrentTime(), { 10.0f, 10.0f },
                                          juce::Time::getCurrentTime(), 1, false);
            viewport.mouseWheelMove (event, details);
        }

        void frameAt (double t)
        {
            clock = t;
            viewport.getAnimator().advanceFrame (t);
        }

        WheelRecorder outer;
        varnik::SmoothViewport viewport;
        juce::Component content;
        double clock = 0.0;
    };
}

TEST_F (SmoothViewportTest, OneNotchGlidesOnAnExponentialEaseAndSnapsAtTheTarget)
{
    wheel (notch (-0.25f));

    // 16 px step x 0.25 x 14.
    EXPECT_DOUBLE_EQ (viewport.getAnimator().getTarget().y, 56.0);
    EXPECT_EQ (viewport.getViewPositionY(), 0) << "a notch only moves the target";

    frameAt (0.045);
    EXPECT_EQ (viewport.getViewPositionY(), juce::roundToInt (56.0 * (1.0 - std::exp (-1.0)))) << "about 63 % after one time constant";

    // Limited to 38 frames, so a glide that never ends fails the check below instead of hanging
    // the test.
    for (int frame = 2; frame < 40 && viewport.getAnimator().isRunning(); ++frame)
        frameAt (0.045 + 0.016 * frame);

    EXPECT_FALSE (viewport.getAnimator().isRunning());
    EXPECT_EQ (viewport.getViewPositionY(), 56);
}

TEST_F (SmoothViewportTest, AFrameAfterALongStallMovesNoFurtherThanAFiftyMillisecondStep)
{
    wheel (notch (-0.25f));
    frameAt (3.0);

    // The 3 s gap counts as 0.05 s: 56 x (1 - e^-1.11) is 37.6, so the view is at 38 and not yet
    // at 56.
    EXPECT_EQ (viewport.getViewPositionY(), juce::roundToInt (56.0 * (1.0 - std::exp (-0.05 / 0.045))));
}

// From 500 the first notch aims at 556 and the frame brings the view to about 535.4. The next adds
// to the target, 556 + 56 = 612, while the reversal gives 535.4 - 56 = 479.4. The narrow tolerance
// means the animator has to keep the fraction that the whole-pixel view position drops.
TEST_F (SmoothViewportTest, NotchesDuringAGlideExtendTheTargetOrRestartItOnReversal)
{
    viewport.setViewPosition (0, 500);
    wheel (notch (-0.25f));
    frameAt (0.045);
    const auto reached = 500.0 + 56.0 * (1.0 - std::exp (-1.0));

    wheel (notch (-0.25f));
    EXPECT_DOUBLE_EQ (viewport.getAnimator().getTarget().y, 612.0) << "the same direction continues from the target";

    wheel (notch (0.25f));
    EXPECT_NEAR (viewport.getAnimator().getTarget().y, reached - 56.0, 1.0e-9) << "a reversal starts from where the view is";
    EXPECT_TRUE (viewport.getAnimator().isRunning());
}

// A 1 px step x 0.01 x 14 is 0.14 px, which would round to no movement, so the target is raised to
// a whole pixel.
TEST_F (SmoothViewportTest, ATinyDeltaStillMovesOnePixel)
{
    viewport.setSingleStepSizes (1, 1);
    wheel (notch (-0.01f));

    EXPECT_DOUBLE_EQ (viewport.getAnimator().getTarget().y, 1.0);
    EXPECT_TRUE (viewport.getAnimator().isRunning());
}

TEST_F (SmoothViewportTest, ANotchWithNothingToScrollPassesOnToTheOuterComponent)
{
    struct Case
    {
        const char* name;
        int contentHeight, viewY;
    };

    // With a 100 px view the last position is 1000 - 100 = 900, and 80 px of content leaves
    // nothing to scroll.
    const Case cases[] = { { "end of the content", 1000, 900 }, { "content shorter than the view", 80, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        outer.received = 0;
        content.setSize (200, c.contentHeight);
        viewport.setViewPosition (0, c.viewY);
        wheel (notch (-0.25f));

        EXPECT_EQ (outer.received, 1);
        EXPECT_FALSE (viewport.getAnimator().isRunning());
        EXPECT_EQ (viewport.getViewPositionY(), c.viewY);
    }
}

TEST_F (SmoothViewportTest, SmoothInertialAndModifiedWheelsAreHandledAtOnceTheJuceWay)
{
    struct Case
    {
        const char* name;
        bool smooth, inertial;
        juce::ModifierKeys mods;
        int expectedViewY;
        int expectedPassedOn;
    };

    // 156 is 100 plus the full 56 px, taken at once. The command row stays at 100 because JUCE's
    // viewport leaves a wheel with that modifier to its parent.
    const Case cases[] = {
        { "trackpad", true, false, {}, 156, 0 },
        { "inertial", false, true, {}, 156, 0 },
        { "command held", false, false, juce::ModifierKeys (juce::ModifierKeys::commandModifier), 100, 1 },
        { "button down", false, false, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 156, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        outer.received = 0;
        viewport.setViewPosition (0, 100);
        // Starts the glide that is to be stopped. No frame is run, so the view is still at 100
        // when the second event arrives.
        wheel (notch (-0.25f));
        ASSERT_TRUE (viewport.getAnimator().isRunning());

        auto details = notch (-0.25f);
        details.isSmooth = c.smooth;
        details.isInertial = c.inertial;
        wheel (details, c.mods);

        EXPECT_FALSE (viewport.getAnimator().isRunning()) << "any glide stops";
        EXPECT_EQ (viewport.getViewPositionY(), c.expectedViewY);
        EXPECT_EQ (outer.received, c.expectedPassedOn);
    }
}

TEST_F (SmoothViewportTest, AnyOtherWayOfMovingTheViewStopsTheGlideWhereItIs)
{
    struct Case
    {
        const char* name;
        std::function<void (SmoothViewportTest&)> interrupt;
        int expectedViewY;
    };

    // Each case begins at 35, part of the way to 56. The arrow key adds one 16 px step, and the
    // view set by code gets a frame at 0.06 to show that the old glide does not pull it back from
    // 300.
    const Case cases[] = {
        { "arrow key", [] (SmoothViewportTest& t)
          {
              t.viewport.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
              // The scroll bar tells the viewport asynchronously.
              TestWaits::runPostedMessages();
          }, 35 + 16 },
        { "resize", [] (SmoothViewportTest& t) { t.viewport.setSize (200, 120); }, 35 },
        { "hidden", [] (SmoothViewportTest& t) { t.viewport.setVisible (false); }, 35 },
        { "view set by code", [] (SmoothViewportTest& t) { t.viewport.setViewPosition (0, 300); t.frameAt (0.06); }, 300 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Undoes what the case before left behind: a hidden or taller viewport, another position
        // and a clock at 0.2.
        viewport.setVisible (true);
        viewport.setBounds (0, 0, 200, 100);
        viewport.setViewPosition (0, 0);
        clock = 0.0;
        wheel (notch (-0.25f));
        frameAt (0.045);
        ASSERT_EQ (viewport.getViewPositionY(), 35);

        c.interrupt (*this);

        EXPECT_FALSE (viewport.getAnimator().isRunning());
        EXPECT_EQ (viewport.getViewPositionY(), c.expectedViewY);
        frameAt (0.2);
        EXPECT_EQ (viewport.getViewPositionY(), c.expectedViewY) << "no frame moves a stopped view";
    }
}
