/*
 * Puts an editor on the desktop, opens its display menu with a click sent through the X server,
 * and compares the button's colour before and during. The pointer moves away before the second
 * comparison, so hovering cannot account for the highlight. The editor is then destroyed with its
 * menu still open, to show that the menu goes with it.
 */
#include "DesktopWindow.h"
#include "EditorWindow.h"
#include "editor/CadrelleEditor.h"
#include "kit/widgets/PopupMenuPlacement.h"
#include "io/ScopedAppDataFolder.h"
#include "io/WelcomeSeen.h"
#include "kit/theme/ThemeState.h"
#include "processor/CadrelleProcessor.h"

#include <gtest/gtest.h>

namespace
{
    juce::Colour pixelOf (juce::Component& component, juce::Point<int> point)
    {
        // Renders the component into an image of its own, so the point is in the component's
        // coordinates and whatever covers the window does not matter.
        return component.createComponentSnapshot (component.getLocalBounds()).getPixelAt (point.x, point.y);
    }
}

TEST (DisplayMenuWindow, TheOpenMenuKeepsTheHighlightAndClosingTheWindowDismissesIt)
{
    ScopedAppDataFolder appData;
    storeWelcomeAsSeen();
    CadrelleProcessor processor;
    // Declared after the processor, so the editor is destroyed first even when an assertion ends
    // the test early.
    auto editor = std::unique_ptr<CadrelleEditor> (dynamic_cast<CadrelleEditor*> (processor.createEditor()));
    editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    editor->setVisible (true);
    ASSERT_TRUE (EditorWindow::waitUntil ([&] { return editor->isShowing(); }));

    auto& display = editor->getDisplayMenu();
    const juce::Point<int> insideTheButton (2, display.getHeight() / 2);
    const auto raised = varnik::theme::palette().surface1;
    EXPECT_NE (pixelOf (display, insideTheButton), raised) << "closed and not hovered: no highlight";

    // The menu opens inside the editor, as a child of its popup host.
    auto* host = varnik::PopupMenuPlacement::findHost (display);
    ASSERT_NE (host, nullptr);
    // A click on the button as the X server's own pointer makes it, then the pointer moves away.
    CadrelleHost::XTestInput input;
    ASSERT_TRUE (input.isReady()) << "needs an X server with XTEST";
    const auto window = (unsigned long) (juce::pointer_sized_uint) editor->getPeer()->getNativeHandle();
    const auto handled = [] { ASSERT_TRUE (waitForInputHandled (EditorWindow::timeoutMs)); };
    input.click (input.toScreen (window, editor->getLocalPoint (&display, display.getLocalBounds().getCentre())), 1, { handled, {}, EditorWindow::holdMs });

    ASSERT_TRUE (EditorWindow::waitUntil ([host] { return host->getNumChildComponents() > 0; }));
    ASSERT_TRUE (display.isMenuOpen());
    input.movePointerTo (input.toScreen (window, { 100, 400 }));
    handled();
    EXPECT_EQ (pixelOf (display, insideTheButton), raised) << "open menu, mouse elsewhere";

    // From here on display and host dangle, so nothing below may use them.
    editor.reset();
    ASSERT_TRUE (waitForMessagesHandled (EditorWindow::timeoutMs));
    // The call returns true when it found a menu to close, so false means none was left.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()) << "no menu outlives the window";
}
