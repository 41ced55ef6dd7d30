#pragma once

#include "editor/CadrelleEditor.h"
#include "io/ScopedAppDataFolder.h"
#include "io/WelcomeSeen.h"
#include "kit/widgets/PopupMenuPlacement.h"
#include "processor/CadrelleProcessor.h"

#include "XTestInput.h"
#include "XWindowCapture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

/** The editor in a real window, with a text field and a label on its canvas, driven by the X
    server's own pointer and keyboard (XTEST), as a user drives it. Needs a display with the
    window-manager atoms interned.
*/
struct EditorWindow
{
    /** Stands for the host's window around an embedded editor: it hears the keys the editor
        leaves unconsumed, as a host does. */
    struct HostFrame : juce::Component
    {
        bool keyPressed (const juce::KeyPress& key) override
        {
            unconsumed.add (key);
            return true;
        }

        juce::Array<juce::KeyPress> unconsumed;
    };

    enum class Placement
    {
        ownWindow,
        insideHostFrame
    };

    /** welcomeSeen: the scratch settings hold the welcome as seen, so it stays hidden. */
    explicit EditorWindow (Placement placement = Placement::ownWindow,
                           const CadrelleProcessor::ServiceSettings& services = CadrelleProcessor::ServiceSettings::ofBuild(),
                           bool welcomeSeen = true)
        : processor (services)
    {
        if (welcomeSeen)
            storeWelcomeAsSeen();

        editor.reset (dynamic_cast<CadrelleEditor*> (processor.createEditor()));
        editor->getContent().addAndMakeVisible (field);
        editor->getContent().addAndMakeVisible (label);
        field.setBounds (20, 100, 200, 24);
        label.setBounds (20, 200, 200, 24);

        auto& window = placement == Placement::insideHostFrame ? static_cast<juce::Component&> (frame) : *editor;

        if (placement == Placement::insideHostFrame)
        {
            frame.setSize (editor->getWidth(), editor->getHeight());
            frame.addAndMakeVisible (*editor);
        }

        window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setVisible (true);
        window.toFront (true);
        // The server knows the window is focused before JUCE has handled that event, which
        // hands the focus to the editor; clicks must come after it.
        waitForWindowFocus();
        waitUntil ([this] { return editor->hasKeyboardFocus (true); });
        juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
    }

    ~EditorWindow()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        frame.removeChildComponent (editor.get());
        editor->getContent().removeChildComponent (&field);
        editor->getContent().removeChildComponent (&label);
    }

    static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (100); }

    /** Waits until the server gives the window the focus and JUCE has handled every event that
        came before: a FocusIn handled late would take the focus back from what a click gave it. */
    void waitForWindowFocus()
    {
        auto* peer = editor->getPeer();
        waitUntil ([peer] { return peer->isFocused(); });
        CadrelleHost::wakeXEventQueue ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle());
        settle();
    }

    /** X delivers focus changes asynchronously; gives them up to two seconds. */
    static bool waitUntil (const std::function<bool()>& condition)
    {
        for (int waited = 0; waited < 2000 && ! condition(); waited += 20)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        return condition();
    }

    /** The window's pixels as the X server shows them once a repaint has settled. */
    juce::Image capture()
    {
        editor->repaint();
        settle();
        return CadrelleHost::captureXWindow ((unsigned long) (juce::pointer_sized_uint) editor->getPeer()->getNativeHandle(),
                                             editor->getWidth(), editor->getHeight());
    }

    /** A captured pixel at a point of the 600 x 860 canvas, wherever the scale put it. */
    juce::Colour pixelOnCanvas (const juce::Image& image, juce::Point<int> onCanvas) const
    {
        const auto inEditor = editor->getLocalPoint (&editor->getContent(), onCanvas);
        return image.getPixelAt (inEditor.x, inEditor.y);
    }

    /** The target's centre in screen pixels. */
    juce::Point<int> screenCentreOf (const juce::Component& target) const
    {
        return screenPointOf (target, target.getLocalBounds().getCentre());
    }

    /** A point of the target in screen pixels. */
    juce::Point<int> screenPointOf (const juce::Component& target, juce::Point<int> inTarget) const
    {
        const auto inWindow = editor->getLocalPoint (&target, inTarget);
        return input.toScreen ((unsigned long) (juce::pointer_sized_uint) editor->getPeer()->getNativeHandle(), inWindow);
    }

    /** A press and release at a point of the target, as clickAt does at its centre. */
    void clickAtPoint (const juce::Component& target, juce::Point<int> inTarget,
                       juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        waitForWindowFocus();
        const CadrelleHost::KeyCombo keys { {}, buttons.isShiftDown(), buttons.isCtrlDown(), buttons.isAltDown() };
        input.click (screenPointOf (target, inTarget), buttons.isRightButtonDown() ? 3 : 1, settle, keys);
        settle();
    }

    /** A left-button drag between two points of the target, in steps, as a hand moves. */
    void dragBetween (const juce::Component& target, juce::Point<int> from, juce::Point<int> to)
    {
        input.drag (screenPointOf (target, from), screenPointOf (target, to), settle);
        settle();
    }

    /** A press and release at the target's centre with the given button and keys, as the X
        server's own pointer and keyboard send them: the pointer moves there first, the keys go
        down before the button and up after it. */
    void clickAt (const juce::Component& target, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        // A component takes the focus on a click only while its window has the X focus.
        waitForWindowFocus();

        const CadrelleHost::KeyCombo keys { {}, buttons.isShiftDown(), buttons.isCtrlDown(), buttons.isAltDown() };
        input.click (screenCentreOf (target), buttons.isRightButtonDown() ? 3 : 1, settle, keys);
        settle();
    }

    /** Clicks the item of the one open menu whose text is text, as a hand picks it. */
    void pickFromMenu (const juce::String& text)
    {
        auto* menus = varnik::PopupMenuPlacement::findHost (editor->getContent());
        ASSERT_NE (menus, nullptr);
        ASSERT_TRUE (waitUntil ([menus] { return menus->getNumChildComponents() > 0; })) << "the menu opened";
        auto* menu = menus->getChildComponent (menus->getNumChildComponents() - 1);

        for (auto* item : menu->getChildren())
            if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                return clickAt (*item);

        FAIL() << "no item " << text;
    }

    /** A point of the panel that none of its children covers: a click there lands on the panel. */
    static juce::Point<int> bareSpotOf (juce::Component& panel)
    {
        for (int y = 4; y < panel.getHeight(); y += 4)
            for (int x = 4; x < panel.getWidth(); x += 4)
                if (panel.getComponentAt (x, y) == &panel)
                    return { x, y };

        ADD_FAILURE() << "no bare spot in " << panel.getName();
        return {};
    }

    /** A left-button drag from the target's centre by offset, in steps, as a hand moves. */
    void dragFrom (const juce::Component& target, juce::Point<int> offset)
    {
        const auto start = screenCentreOf (target);
        input.drag (start, start + offset, settle);
        settle();
    }

    /** Notches of the mouse wheel over the target's centre: X's buttons 4 (up) and 5 (down). */
    void wheelAt (const juce::Component& target, int notchesUp)
    {
        input.movePointerTo (screenCentreOf (target));
        settle();

        for (int notch = 0; notch < std::abs (notchesUp); ++notch)
        {
            const auto button = notchesUp > 0 ? 4 : 5;
            input.setButton (button, true);
            input.setButton (button, false);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }

        settle();
    }

    /** A key pressed and released at the X server's keyboard: the focused window gets it. */
    void pressKey (const juce::String& keysymName)
    {
        pressKey (CadrelleHost::KeyCombo { keysymName });
    }

    void pressKey (const CadrelleHost::KeyCombo& combo)
    {
        waitForWindowFocus();
        input.pressKey (combo);
        settle();
    }

    /** Each character as the key that makes it, into whatever has the keyboard focus. */
    void type (const juce::String& text)
    {
        waitForWindowFocus();
        input.typeText (text);
    }

    CadrelleHost::XTestInput input;
    const ScopedAppDataFolder appData;
    CadrelleProcessor processor;
    HostFrame frame;
    std::unique_ptr<CadrelleEditor> editor;
    juce::TextEditor field;
    juce::Label label { {}, "Key:" };
};

/** A captured pixel within 2 of the expected colour in each channel, as the X server's
    compositing of translucent fills rounds. */
inline void expectColourNear (juce::Colour actual, juce::Colour expected, const char* what)
{
    const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 2; };
    EXPECT_TRUE (near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen())
                 && near (actual.getBlue(), expected.getBlue()))
        << what << ": " << actual.toDisplayString (false) << " where " << expected.toDisplayString (false) << " was expected";
}
