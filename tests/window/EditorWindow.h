#pragma once

#include "editor/CadrelleEditor.h"
#include "io/ScopedAppDataFolder.h"
#include "io/WelcomeSeen.h"
#include "kit/theme/ThemeState.h"
#include "kit/widgets/PopupMenuPlacement.h"
#include "processor/CadrelleProcessor.h"

#include "XEventsHandled.h"
#include "XTestInput.h"
#include "XWindowCapture.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <atomic>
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
        EXPECT_TRUE (waitUntil ([this] { return editor->hasKeyboardFocus (true); })) << "the editor takes the focus";
        editor->getContent().addAndMakeVisible (paints);
        paints.setBounds (0, 0, 1, 1);
        EXPECT_TRUE (waitUntil ([this] { return paints.count > 0; })) << "the window painted";
    }

    ~EditorWindow()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        frame.removeChildComponent (editor.get());
        editor->getContent().removeChildComponent (&field);
        editor->getContent().removeChildComponent (&label);
        editor->getContent().removeChildComponent (&paints);
    }

    /** Generous: a loaded two-core machine can take seconds where a quiet one takes a frame. */
    static constexpr int timeoutMs = 10000;

    /** How long a hand holds a button or key down: the one fixed wait of a gesture, which no
        result depends on. A click's hold is timed by the X server, so a loaded machine cannot
        stretch it into a hold of a quarter of a second. */
    static constexpr int holdMs = 50;

    static void holdAsAHand() { juce::MessageManager::getInstance()->runDispatchLoopUntil (holdMs); }

    /** Returns once the window has handled every input sent so far and every message those
        posted to the message loop. What a timer or a later message brings still needs waitUntil. */
    void handled() { ASSERT_TRUE (waitForInputHandled (timeoutMs)) << "the window handled the input"; }

    unsigned long nativeWindow() const
    {
        return (unsigned long) (juce::pointer_sized_uint) editor->getPeer()->getNativeHandle();
    }

    /** Waits until the server gives the window the focus and JUCE has handled every event that
        came before: a FocusIn handled late would take the focus back from what a click gave it. */
    void waitForWindowFocus()
    {
        auto* peer = editor->getPeer();
        ASSERT_TRUE (waitUntil ([peer] { return peer->isFocused(); })) << "the window has the X focus";
        handled();
    }

    /** Runs the message loop until the condition holds or the generous time-out has passed;
        returns the condition. */
    static bool waitUntil (const std::function<bool()>& condition, int timeout = timeoutMs)
    {
        return runLoopUntil (condition, timeout);
    }

    /** The window's pixels as the X server shows them after a whole repaint: the paint has run
        and the X server has taken what JUCE drew. */
    juce::Image capture()
    {
        // An overlay opened since would hide the counter, and a hidden component is not painted.
        paints.toFront (false);

        const auto before = paints.count.load();
        editor->repaint();
        EXPECT_TRUE (waitUntil ([&] { return paints.count > before; })) << "the window repainted";

        // With OpenGL the paint runs on the render thread, which swaps the frame after it: a job
        // given to that thread now runs once the painted frame is on the window.
        if (auto* context = juce::OpenGLContext::getContextAttachedTo (*editor))
        {
            auto swapped = std::make_shared<std::atomic<bool>> (false);
            context->executeOnGLThread ([swapped] (juce::OpenGLContext&) { *swapped = true; }, false);
            EXPECT_TRUE (waitUntil ([swapped] { return swapped->load(); })) << "the painted frame was swapped";
        }

        handled();
        return CadrelleHost::captureXWindow (nativeWindow(), editor->getWidth(), editor->getHeight());
    }

    /** Scales the window as the Display menu does and waits until the X server shows all of it
        painted at that size. The server shows a larger window before the editor has painted all
        of it, and a paint of the moment before the resize reached the server leaves the new part
        black: each look repaints and reads the strip below the status line, which is the theme's
        base wherever nothing covers it. */
    void scaleTo (double scale)
    {
        editor->getEditorScaling().applyScale (scale);
        ASSERT_TRUE (waitUntil ([&] { return editor->getWidth() == juce::roundToInt (600 * scale); })) << scale << "x";
        ASSERT_TRUE (waitUntil ([&] { return pixelOnCanvas (capture(), { 300, 855 }) == varnik::theme::palette().base; }))
            << "the window is painted whole at " << scale << "x";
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
        input.click (screenPointOf (target, inTarget), buttons.isRightButtonDown() ? 3 : 1, steps(), keys);
        handled();
    }

    /** A left-button drag between two points of the target, in steps, as a hand moves. */
    void dragBetween (const juce::Component& target, juce::Point<int> from, juce::Point<int> to)
    {
        input.drag (screenPointOf (target, from), screenPointOf (target, to), steps());
        handled();
    }

    /** A press and release at the target's centre with the given button and keys, as the X
        server's own pointer and keyboard send them: the pointer moves there first, the keys go
        down before the button and up after it. */
    void clickAt (const juce::Component& target, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        // A component takes the focus on a click only while its window has the X focus.
        waitForWindowFocus();

        const CadrelleHost::KeyCombo keys { {}, buttons.isShiftDown(), buttons.isCtrlDown(), buttons.isAltDown() };
        input.click (screenCentreOf (target), buttons.isRightButtonDown() ? 3 : 1, steps(), keys);
        handled();
    }

    /** Clicks the item of the one open menu whose text is text, as a hand picks it. */
    void pickFromMenu (const juce::String& text)
    {
        auto* menus = varnik::PopupMenuPlacement::findHost (editor->getContent());
        ASSERT_NE (menus, nullptr);
        ASSERT_TRUE (waitUntil ([menus] { return menus->getNumChildComponents() > 0; })) << "the menu opened";
        waitUntilTheMenuTakesAPick (juce::Time::getMillisecondCounter());
        auto* menu = menus->getChildComponent (menus->getNumChildComponents() - 1);

        for (auto* item : menu->getChildren())
            if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                return clickAt (*item);

        FAIL() << "no item " << text;
    }

    /** JUCE's menu ignores a release within a quarter second of its opening, as the release of
        the click that opened it; a hand picks later. seenOpenMs: when the menu was seen open. */
    static void waitUntilTheMenuTakesAPick (juce::uint32 seenOpenMs)
    {
        waitUntil ([seenOpenMs] { return juce::Time::getMillisecondCounter() > seenOpenMs + 250; });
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
        input.drag (start, start + offset, steps());
        handled();
    }

    /** Notches of the mouse wheel over the target's centre: X's buttons 4 (up) and 5 (down). */
    void wheelAt (const juce::Component& target, int notchesUp)
    {
        input.movePointerTo (screenCentreOf (target));
        handled();

        for (int notch = 0; notch < std::abs (notchesUp); ++notch)
        {
            const auto button = notchesUp > 0 ? 4 : 5;
            input.setButton (button, true);
            input.setButton (button, false);
            handled();
        }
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
        handled();
    }

    /** Each character as the key that makes it, into whatever has the keyboard focus. */
    void type (const juce::String& text)
    {
        waitForWindowFocus();
        input.typeText (text);
        handled();
    }

    /** Between two steps of a gesture the window handles the first; a button is held as a
        hand holds it. */
    CadrelleHost::XTestInput::Steps steps()
    {
        return { [this] { handled(); }, [this] { handled(); holdAsAHand(); }, holdMs };
    }

    /** Paints nothing; counts the paints of the canvas it lies on, so a capture can wait for one.
        Under OpenGL it paints on the render thread. */
    struct PaintCounter : juce::Component
    {
        PaintCounter() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override { ++count; }
        std::atomic<int> count { 0 };
    };

    CadrelleHost::XTestInput input;
    const ScopedAppDataFolder appData;
    CadrelleProcessor processor;
    HostFrame frame;
    std::unique_ptr<CadrelleEditor> editor;
    juce::TextEditor field;
    juce::Label label { {}, "Key:" };
    PaintCounter paints;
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
