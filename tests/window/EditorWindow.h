#pragma once

#include "editor/CadrelleEditor.h"
#include "io/ScopedAppDataFolder.h"
#include "processor/CadrelleProcessor.h"

#include "XWindowCapture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The editor in a real window, with a text field and a label on its canvas, driven through its
    peer as X would drive it. Needs a display with the window-manager atoms interned.
*/
struct EditorWindow
{
    EditorWindow()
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
        waitForWindowFocus();
        waitUntil ([this] { return editor->hasKeyboardFocus (true); });
        juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
    }

    ~EditorWindow()
    {
        juce::PopupMenu::dismissAllActiveMenus();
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

    /** A press and release at the target's centre with the given button and keys. */
    void clickAt (const juce::Component& target, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        auto* peer = editor->getPeer();

        // A component takes the focus on a click only while its window has the X focus.
        waitForWindowFocus();

        const auto position = editor->getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
        const auto keys = buttons.withoutMouseButtons();

        // As X does: the pointer moves there before the button goes down, and the process's
        // modifier state follows each event (a button re-reads it when the focus moves).
        // Components ask the real pointer where it is (hover, focus changes): it must be there too.
        juce::Desktop::setMousePosition (peer->localToGlobal (position).roundToInt());
        settle();

        const auto send = [peer, position] (juce::ModifierKeys mods)
        {
            juce::ModifierKeys::currentModifiers = mods;
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                    juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::getMillisecondCounter());
            juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        };

        send (keys);
        send (buttons);
        send (keys);
        settle();
    }

    /** A left-button drag from the target's centre by offset, in steps, as a hand moves. */
    void dragFrom (const juce::Component& target, juce::Point<float> offset)
    {
        auto* peer = editor->getPeer();
        const auto start = editor->getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
        const auto send = [peer] (juce::Point<float> at, juce::ModifierKeys mods)
        {
            juce::Desktop::setMousePosition (peer->localToGlobal (at).roundToInt());
            juce::ModifierKeys::currentModifiers = mods;
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                    juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::getMillisecondCounter());
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        };

        send (start, {});
        for (int step = 0; step <= 10; ++step)
            send (start + offset * ((float) step / 10.0f), juce::ModifierKeys::leftButtonModifier);
        send (start + offset, {});
        settle();
    }

    /** One notch of the mouse wheel over the target's centre. */
    void wheelAt (const juce::Component& target, float deltaY)
    {
        auto* peer = editor->getPeer();
        const auto at = editor->getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
        juce::Desktop::setMousePosition (peer->localToGlobal (at).roundToInt());
        settle();
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, at, juce::Time::currentTimeMillis(),
                                { 0.0f, deltaY, false, false, false });
        settle();
    }

    const ScopedAppDataFolder appData;
    CadrelleProcessor processor;
    std::unique_ptr<CadrelleEditor> editor;
    juce::TextEditor field;
    juce::Label label { {}, "Key:" };
};
