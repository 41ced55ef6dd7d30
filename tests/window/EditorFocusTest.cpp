#include "editor/CadrelleEditor.h"
#include "kit/KeyboardNavigationFocus.h"
#include "kit/ScopedAppDataFolder.h"
#include "processor/CadrelleProcessor.h"

#include "XWindowCapture.h"

#include <gtest/gtest.h>

namespace
{
    // Made before main, so before JUCE's message loop looks the atoms up (tests/TestMain.cpp).
    const CadrelleHost::WindowManagerAtoms windowManagerAtoms;

    /** The editor in a real window, with a text field and a label on its canvas. */
    struct OpenEditor
    {
        OpenEditor()
        {
            editor.reset (dynamic_cast<CadrelleEditor*> (processor.createEditor()));
            editor->getContent().addAndMakeVisible (field);
            editor->getContent().addAndMakeVisible (label);
            field.setBounds (20, 100, 200, 24);
            label.setBounds (20, 200, 200, 24);
            editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
            editor->setVisible (true);
            editor->toFront (true);
            // The server knows the window is focused before JUCE has handled that event, which
            // hands the focus to the editor; clicks must come after it.
            waitUntil ([this] { return editor->getPeer()->isFocused(); });
            waitUntil ([this] { return editor->hasKeyboardFocus (true); });
            juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
        }

        ~OpenEditor()
        {
            editor->getContent().removeChildComponent (&field);
            editor->getContent().removeChildComponent (&label);
        }

        static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (100); }

        /** X delivers focus changes asynchronously; gives them up to two seconds. */
        static bool waitUntil (const std::function<bool()>& condition)
        {
            for (int waited = 0; waited < 2000 && ! condition(); waited += 20)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

            return condition();
        }

        void clickAt (const juce::Component& target)
        {
            auto* peer = editor->getPeer();

            // A component takes the focus on a click only while its window has the X focus.
            waitUntil ([peer] { return peer->isFocused(); });
            settle();

            const auto position = editor->getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
            const auto now = juce::Time::getMillisecondCounter();

            // As X does: the pointer moves there before the button goes down.
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys(),
                                    juce::MouseInputSource::defaultPressure, 0.0f, now - 20);
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys::leftButtonModifier,
                                    juce::MouseInputSource::defaultPressure, 0.0f, now);
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys(),
                                    juce::MouseInputSource::defaultPressure, 0.0f, now + 20);
            settle();
        }

        const ScopedAppDataFolder appData;
        CadrelleProcessor processor;
        std::unique_ptr<CadrelleEditor> editor;
        juce::TextEditor field;
        juce::Label label { {}, "Key:" };
    };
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
