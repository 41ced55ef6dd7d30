/*
 * Flips one process-wide flag from the key and mouse events each tracker's owner receives, and
 * repaints only when the flag changes, so further clicks or Tab presses cost no redraw.
 */
#include "KeyboardNavigationFocus.h"

namespace varnik::KeyboardNavigationFocus
{
    namespace
    {
        void repaintFocusedChain()
        {
            for (auto* c = juce::Component::getCurrentlyFocusedComponent(); c != nullptr; c = c->getParentComponent())
                c->repaint();
        }
    }

    bool& active()
    {
        static bool navigatingByKeyboard = false;
        return navigatingByKeyboard;
    }

    Tracker::Tracker (juce::Component& ownerToWatch)
        : owner (ownerToWatch)
    {
        // True brings in presses on nested children as well.
        owner.addMouseListener (this, true);
        owner.addKeyListener (this);
    }

    Tracker::~Tracker()
    {
        owner.removeKeyListener (this);
        owner.removeMouseListener (this);
    }

    void Tracker::mouseDown (const juce::MouseEvent&)
    {
        if (! active())
            return;

        active() = false;
        repaintFocusedChain();
    }

    bool Tracker::keyPressed (const juce::KeyPress& key, juce::Component*)
    {
        // Only the key code is compared, so Shift+Tab counts too; returning false leaves the Tab
        // to move the focus.
        if (key.getKeyCode() != juce::KeyPress::tabKey || active())
            return false;

        active() = true;
        repaintFocusedChain();
        return false;
    }
}
