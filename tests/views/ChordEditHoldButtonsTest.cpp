#include "views/ChordEditHoldButtons.h"
#include "SimulatedMouse.h"
#include "TestWaits.h"

#include <gtest/gtest.h>

// The two buttons of the chord edit popover that act while held: an idea's button auditions
// after a 250 ms press instead of clicking, the chord button sounds for as long as it is down.

namespace
{
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

    /** Runs the message loop for at least ms after start. */
    void runMessagesFor (juce::uint32 start, int ms)
    {
        TestWaits::runMessagesUntil ([start, ms] { return juce::Time::getMillisecondCounter() - start >= (juce::uint32) ms; }, ms + TestWaits::patientMs);
    }

    /** An idea's button in a parent, every report written down. */
    struct IdeaButton
    {
        IdeaButton()
        {
            parent.setBounds (0, 0, 200, 40);
            parent.addAndMakeVisible (button);
            button.setBounds (0, 0, 200, 40);
            button.onHoldStart = [this] { events.add ("hold start"); };
            button.onHoldEnd = [this] { events.add ("hold end"); };
            button.onClick = [this] { events.add ("click"); };
        }

        /** A press held for at least ms, and when untilAudition till the audition began
            however long a loaded machine takes to fire the hold's timer, then let go. */
        void press (int ms, juce::ModifierKeys mods = left, bool untilAudition = false)
        {
            const auto start = juce::Time::getMillisecondCounter();
            button.mouseDown (pressOn (button, mods));

            if (untilAudition)
            {
                EXPECT_TRUE (TestWaits::runMessagesUntil ([this] { return button.auditioning; })) << "the hold's timer fires";
            }

            runMessagesFor (start, ms);
            button.mouseUp (pressOn (button, mods));
        }

        juce::Component parent;
        ContextualChordSuggestionButton button;
        juce::StringArray events;
    };
}

TEST (ContextualChordSuggestionButton, AShortPressClicksALongOneAuditionsOnce)
{
    // A press let go before the message loop runs is let go before its timer can fire.
    const struct { int heldMs; juce::ModifierKeys mods; bool untilAudition; const char* events; } cases[] {
        { 0, left, false, "click" },
        { 300, left, true, "hold start,hold end" },
        { 600, left, true, "hold start,hold end" },
        { 300, right, false, "click" }, // no hold: JUCE counts a right click as a click
    };

    for (const auto& c : cases)
    {
        IdeaButton idea;
        idea.press (c.heldMs, c.mods, c.untilAudition);
        EXPECT_EQ (idea.events.joinIntoString (","), c.events) << c.heldMs << " ms";
        EXPECT_FALSE (idea.button.auditioning);
    }
}

TEST (ContextualChordSuggestionButton, HidingItMidHoldEndsTheAuditionOnce)
{
    IdeaButton idea;
    idea.button.mouseDown (pressOn (idea.button, left));
    ASSERT_TRUE (TestWaits::runMessagesUntil ([&idea] { return idea.button.auditioning; }));

    idea.button.setVisible (false);
    idea.button.mouseUp (pressOn (idea.button, left));
    EXPECT_EQ (idea.events.joinIntoString (","), "hold start,hold end");
}

TEST (ContextualChordSuggestionButton, ADisabledParentStartsNoHold)
{
    IdeaButton idea;
    idea.parent.setEnabled (false);
    idea.press (300);
    EXPECT_TRUE (idea.events.isEmpty());
}

TEST (HoldToPreviewButton, EveryPressEndsOnceWhateverEndsIt)
{
    const struct { const char* name; std::function<void (juce::Component&, HoldToPreviewButton&)> end; } endings[] {
        { "release", [] (juce::Component&, HoldToPreviewButton& b) { b.mouseUp (pressOn (b, left)); } },
        { "disabled", [] (juce::Component&, HoldToPreviewButton& b) { b.setEnabled (false); } },
        { "parent disabled", [] (juce::Component& parent, HoldToPreviewButton&) { parent.setEnabled (false); } },
        { "stopped", [] (juce::Component&, HoldToPreviewButton& b) { b.stopPreview(); } },
    };

    for (const auto& ending : endings)
    {
        juce::Component parent;
        HoldToPreviewButton button;
        parent.addAndMakeVisible (button);
        juce::StringArray events;
        button.onPressStart = [&events] { events.add ("start"); };
        button.onPressEnd = [&events] { events.add ("end"); };

        button.mouseDown (pressOn (button, right)); // any button holds it
        button.mouseDown (pressOn (button, left));  // a second press while held starts nothing
        ending.end (parent, button);
        button.mouseUp (pressOn (button, left));
        button.stopPreview();

        EXPECT_EQ (events.joinIntoString (","), "start,end") << ending.name;
        EXPECT_FALSE (button.pressing) << ending.name;
    }
}
