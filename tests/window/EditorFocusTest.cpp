/*
 * Checks where the keyboard focus goes after clicks and Tab presses, and when focus rings are
 * drawn. Clicks and keys pass through the window fixture, and focus changes are awaited because
 * they can arrive after the input itself. The ring tests share one global flag,
 * KeyboardNavigationFocus::active(): Tab sets it, a click clears it, and each of them resets it
 * before sending input.
 */
#include "EditorWindow.h"
#include "kit/widgets/KeyboardNavigationFocus.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

#include "XWindowCapture.h"

#include <gtest/gtest.h>

namespace
{
    // Made before main, so before JUCE's message loop looks the atoms up (tests/TestMain.cpp).
    const CadrelleHost::WindowManagerAtoms windowManagerAtoms;

    using OpenEditor = EditorWindow;
}

TEST (EditorFocus, AClickOffATextFieldGivesTheEditorTheFocus)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    OpenEditor open;

    // Typing in the field.
    open.field.grabKeyboardFocus();
    // Without the focus in the field first, the click below would have nothing to take away.
    ASSERT_TRUE (open.waitUntil ([&] { return open.field.hasKeyboardFocus (false); }));

    open.clickAt (open.label);
    EXPECT_TRUE (open.waitUntil ([&] { return open.editor->hasKeyboardFocus (false); }));
    EXPECT_FALSE (open.field.hasKeyboardFocus (false));

    // A click inside the field being typed in leaves it the focus.
    open.field.grabKeyboardFocus();
    ASSERT_TRUE (open.waitUntil ([&] { return open.field.hasKeyboardFocus (false); }));
    open.clickAt (open.field);
    EXPECT_TRUE (open.field.hasKeyboardFocus (false));
}

TEST (EditorFocus, TabShowsFocusRingsUntilTheNextClick)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    using varnik::KeyboardNavigationFocus::active;
    OpenEditor open;
    // active() returns a reference to shared state, so a value left by an earlier test would
    // otherwise carry over.
    active() = false;

    open.clickAt (open.label);
    ASSERT_TRUE (open.waitUntil ([&] { return open.editor->hasKeyboardFocus (false); }));

    // An ordinary key must leave the flag alone; only then does the Tab below show that it is Tab
    // that sets it.
    open.pressKey ("x");
    EXPECT_FALSE (active());
    open.pressKey ("Tab");
    EXPECT_TRUE (active());

    open.clickAt (open.label);
    EXPECT_FALSE (active());
}

TEST (EditorFocus, AButtonReachedByTabWearsALavenderRingUntilAClick)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    OpenEditor open;
    varnik::KeyboardNavigationFocus::active() = false;

    // Gives Tab a known starting point in the focus order.
    open.clickAt (open.field);
    ASSERT_TRUE (open.waitUntil ([&] { return open.field.hasKeyboardFocus (false); }));

    // Tab on from the field to a button that is off, so its own outline is not lavender.
    juce::Button* focused = nullptr;
    // Stops after 12 presses if no button qualifies, and the assertion below then reports it
    // instead of the loop running on.
    for (int presses = 0; presses < 12 && focused == nullptr; ++presses)
    {
        auto* before = juce::Component::getCurrentlyFocusedComponent();
        open.pressKey ("Tab");
        // The result is ignored on purpose: if the focus did not move, the checks below simply
        // look at the same component again and the loop presses Tab once more.
        open.waitUntil ([before] { return juce::Component::getCurrentlyFocusedComponent() != before; });
        auto* button = dynamic_cast<juce::TextButton*> (juce::Component::getCurrentlyFocusedComponent());
        if (button != nullptr && ! button->getToggleState() && button->getWidth() > 20)
            focused = button;
    }

    ASSERT_NE (focused, nullptr) << "Tab reaches a button";
    ASSERT_TRUE (varnik::KeyboardNavigationFocus::active());

    const auto lavender = varnik::theme::palette()[varnik::theme::familySlot (varnik::theme::Slot::lavender)];
    // Takes a new snapshot on each call, so the same lambda shows the ring before the click and
    // its absence after. The pixel is on the left edge at mid-height, clear of the corners.
    const auto edge = [&] { return focused->createComponentSnapshot (focused->getLocalBounds()).getPixelAt (0, focused->getHeight() / 2); };
    const auto isLavender = [&lavender] (juce::Colour c)
    {
        // Every channel must be within 23 steps, which leaves room for the ring being blended with
        // what lies under it.
        return std::abs (c.getRed() - lavender.getRed()) < 24 && std::abs (c.getGreen() - lavender.getGreen()) < 24
            && std::abs (c.getBlue() - lavender.getBlue()) < 24;
    };

    EXPECT_TRUE (isLavender (edge())) << focused->getButtonText() << " " << edge().toDisplayString (true);

    open.clickAt (open.label);
    EXPECT_FALSE (isLavender (edge())) << "a click hides the ring";
}
