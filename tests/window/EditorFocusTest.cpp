#include "EditorWindow.h"
#include "kit/KeyboardNavigationFocus.h"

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
    active() = false;

    open.clickAt (open.label);
    ASSERT_TRUE (open.waitUntil ([&] { return open.editor->hasKeyboardFocus (false); }));

    open.editor->getPeer()->handleKeyPress (juce::KeyPress ('x'));
    EXPECT_FALSE (active());
    open.editor->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::tabKey));
    EXPECT_TRUE (active());

    open.clickAt (open.label);
    EXPECT_FALSE (active());
}
