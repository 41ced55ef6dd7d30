#include "views/ChordEditHoldButtons.h"
#include "SimulatedMouse.h"

#include <gtest/gtest.h>

// The two buttons of the chord edit popover that act while held: an idea's button auditions
// after a 250 ms press instead of clicking, the chord button sounds for as long as it is down.

namespace
{
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

    void waitMs (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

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

        /** A press held for ms, then let go. */
        void press (int ms, juce::ModifierKeys mods = left)
        {
            button.mouseDown (pressOn (button, mods));
            waitMs (ms);
            button.mouseUp (pressOn (button, mods));
        }

        juce::Component parent;
        ContextualChordSuggestionButton button;
        juce::StringArray events;
    };
}

TEST (ContextualChordSuggestionButton, AShortPressClicksALongOneAuditionsOnce)
{
    const struct { int heldMs; juce::ModifierKeys mods; const char* events; } cases[] {
        { 100, left, "click" },
        { 300, left, "hold start,hold end" },
        { 600, left, "hold start,hold end" },
        { 300, right, "click" }, // no hold: JUCE counts a right click as a click
    };

    for (const auto& c : cases)
    {
        IdeaButton idea;
        idea.press (c.heldMs, c.mods);
        EXPECT_EQ (idea.events.joinIntoString (","), c.events) << c.heldMs << " ms";
        EXPECT_FALSE (idea.button.auditioning);
    }
}

TEST (ContextualChordSuggestionButton, HidingItMidHoldEndsTheAuditionOnce)
{
    IdeaButton idea;
    idea.button.mouseDown (pressOn (idea.button, left));
    waitMs (300);
    ASSERT_TRUE (idea.button.auditioning);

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
