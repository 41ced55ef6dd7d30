/*
 * Draws the theme button and runs the life of its picker overlay. A click calls showPicker, which
 * puts a backdrop and then the picker into a shared parent, at the place worked out by
 * placePicker. The picker reports its end through onClose, which leads to retirePicker: both
 * components leave the screen, move to the retired pointers and are deleted from a later message.
 * A non-null picker pointer is the single sign that a picker is open; the click handler and
 * paintButton both go by it.
 */
#include "ThemeButton.h"

#include "kit/widgets/PopupMenuPlacement.h"
#include "ThemeContrast.h"
#include "ThemeDots.h"

namespace varnik
{
    namespace
    {
        // Height the picker needs at a given row height, including 16 pixels on top of the taller
        // of two contents.
        int pickerHeight (int rowHeight, bool hasTargets)
        {
            // From 18 to 24 pixels a row the ten rows decide, with or without targets: at 18 they
            // take 180 against 170, giving 196, and at 24 they take 240 against 188, giving 256.
            return juce::jmax (10 * rowHeight, 3 * rowHeight + (hasTargets ? 116 : 70)) + 16;
        }

        // Detaches without deleting, so the owning unique_ptr keeps the component. Null and a
        // component without a parent are both accepted, which lets callers skip those checks.
        void removeFromParent (juce::Component* component)
        {
            if (component != nullptr)
                if (auto* parent = component->getParentComponent())
                    parent->removeChildComponent (component);
        }
    }

    ThemeButton::ClickCatcher::ClickCatcher() = default;
    ThemeButton::ClickCatcher::~ClickCatcher() = default;

    // The handler set by showPicker ends in retirePicker while this call is still running, so the
    // backdrop, like the picker, must not be deleted there.
    void ThemeButton::ClickCatcher::mouseDown (const juce::MouseEvent&)
    {
        if (onClick)
            onClick();
    }

    ThemeButton::ThemeButton (ThemeMenu& menu)
        : juce::TextButton ("Theme")
        , themeMenu (menu)
    {
        setName ("Theme");
        setTooltip ("Try the colour themes; Apply keeps the one you like.");
        // Tab can reach the button, while the next line keeps a mouse click from taking the focus
        // away from where it was.
        setWantsKeyboardFocus (true);
        setMouseClickGrabsKeyboardFocus (false);
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
        // Decides by the pointer at the time of the click, so the same button opens a picker and
        // finishes an open one.
        onClick = [this]
        {
            if (picker != nullptr)
                keepOpenTrial();
            else
                showPicker();
        };
        // Paired with the removal in the destructor; the list holds a plain pointer to this
        // button.
        theme::detail::state().listeners.add (this);
    }

    ThemeButton::~ThemeButton()
    {
        theme::detail::state().listeners.remove (this);

        if (picker != nullptr)
        {
            // Cleared first, so that nothing the picker does while it is taken down can call
            // retirePicker on a button being destroyed.
            picker->onClose = nullptr;
            removeFromParent (picker.get());
            picker->setLookAndFeel (nullptr);
            picker.reset();
        }

        removeFromParent (catcher.get());
        catcher.reset();

        // A picker may have been retired with its deletion message still waiting. That message
        // will find its SafePointer null and do nothing, so the clean-up is done here.
        if (retiredPicker != nullptr)
            retiredPicker->setLookAndFeel (nullptr);

        retiredCatcher.reset();
        retiredPicker.reset();
    }

    void ThemeButton::keepOpenTrial()
    {
        // As the picker's Apply: its trial is kept, and it retires itself through onClose.
        if (picker != nullptr)
            picker->keepTrial();
    }

    // The component that carries the overlay: the parent of the host found for this button, or
    // else the top-level component. JUCE returns the button itself as top level when it has no
    // parent, so the fallback is never null.
    juce::Component& ThemeButton::overlayParent()
    {
        if (auto* host = PopupMenuPlacement::findHost (*this))
            return *host->getParentComponent();

        return *getTopLevelComponent();
    }

    // Works on plain numbers in the parent's coordinates and touches no component. It picks the
    // largest row height from 24 down to 18 that fits below or above the button, prefers the place
    // below, and then keeps the result 4 pixels away from the parent's edges.
    ThemeButton::Placement ThemeButton::placePicker (juce::Rectangle<int> b, int parentWidth, int parentHeight, bool hasTargets)
    {
        const auto maxW = juce::jmax (0, parentWidth - 8);
        const auto maxH = juce::jmax (0, parentHeight - 8);
        // Both spaces already leave out the 4-pixel gap to the button and the 4-pixel margin at
        // the edge. In a parent 260 high with the button's bottom at 34, maxH is 252 and 218
        // remain below.
        const auto spaceBelow = maxH - b.getBottom();
        const auto spaceAbove = b.getY() - 8;
        const auto available = juce::jmax (spaceBelow, spaceAbove);

        // The fallback when not even the smallest rows fit on either side: 18-pixel rows, with the
        // height cut to what the parent offers.
        auto rowHeight = 18;
        auto height = juce::jmin (maxH, pickerHeight (18, hasTargets));

        // 256 is pickerHeight for 24-pixel rows, so full-size rows need no search. The two numbers
        // and the formula must change together.
        if (available >= 256)
        {
            rowHeight = 24;
            height = 256;
        }
        else
        {
            // Counts down so that the first fit is the largest. With 218 available, 21-pixel rows
            // need 226 and fail, and 20-pixel rows need 216 and are taken.
            for (int r = 23; r >= 18; --r)
            {
                if (pickerHeight (r, hasTargets) <= available)
                {
                    rowHeight = r;
                    height = pickerHeight (r, hasTargets);
                    break;
                }
            }
        }

        const auto width = juce::jmin (maxW, ThemePicker::familyColumnWidth (rowHeight) + ThemePicker::modeColumnWidth (rowHeight) + 28);

        // Stays at the top margin when the picker fits on neither side, in which case it may cover
        // the button.
        auto y = 4;

        if (height <= spaceBelow)
            y = b.getBottom() + 4;
        else if (height <= spaceAbove)
            y = b.getY() - height - 4;

        if (y < 4)
            y = 4;
        else
        {
            // The lowest top edge that still leaves the bottom margin. It falls back to 4 when the
            // picker fills the height, so the top edge wins over the bottom one.
            auto limit = maxH + 4 - height;
            y = juce::jmin (y, limit < 5 ? 4 : limit);
        }

        const auto centred = juce::jmax (0, maxW - width) / 2 + 4;
        auto rightmost = maxW - width + 4;

        if (rightmost < 5)
            rightmost = 4;

        // Lines up the right edges of picker and button, but goes no further left than the centre.
        // With a parent 800 wide and a picker of 300, centred is 250 and rightmost 496: a button
        // ending at 700 gives x 400, one ending at 200 gives 250.
        const auto x = juce::jmin (juce::jmax (b.getRight() - width, centred), rightmost);
        return { rowHeight, { x, y, width, height } };
    }

    void ThemeButton::showPicker()
    {
        auto& parent = overlayParent();

        catcher = std::make_unique<ClickCatcher>();
        catcher->setName ("Theme picker backdrop");
        catcher->onClick = [this] { keepOpenTrial(); };
        // Added before the picker, so it lies underneath: the picker gets its own clicks and the
        // backdrop those around it.
        parent.addAndMakeVisible (*catcher);
        catcher->setBounds (parent.getLocalBounds());

        auto targets = findThemeSharingTargets (themeMenu);
        // Read before the next line moves the list into the picker, since placePicker still needs
        // the answer.
        const auto hasTargets = ! targets.empty();
        picker = std::make_unique<ThemePicker> (themeMenu, std::move (targets));
        // Set explicitly, this stays in force after the picker has left its parent, so it is
        // cleared again before the picker is deleted.
        picker->setLookAndFeel (&parent.getLookAndFeel());
        // The argument is ignored: however the trial ended, the overlay goes the same way.
        picker->onClose = [this] (bool) { retirePicker(); };
        parent.addAndMakeVisible (*picker);

        // The button may sit several levels below the overlay's parent, so its bounds are
        // converted to that parent's coordinates first.
        const auto placement = placePicker (parent.getLocalArea (this, getLocalBounds()), parent.getWidth(), parent.getHeight(), hasTargets);
        // Set before the bounds so that the layout done by setBounds uses the new row height.
        picker->rowHeight = placement.rowHeight;
        picker->resized();
        picker->repaint();
        picker->setBounds (placement.bounds);

        picker->toFront (true);

        // JUCE expects a component to be showing when it grabs the focus, which is not so while
        // the editor is hidden.
        if (picker->isShowing())
            picker->grabKeyboardFocus();

        repaint();
    }

    void ThemeButton::retirePicker()
    {
        removeFromParent (picker.get());
        removeFromParent (catcher.get());

        if (picker != nullptr)
            picker->onClose = nullptr;

        // Leaves picker null, so the next click opens a new one and the button loses its raised
        // look, while the old objects live on for the handlers still on the call stack.
        retiredPicker = std::move (picker);
        retiredCatcher = std::move (catcher);
        repaint();

        // Runs from the message loop, after the current handler has returned. The SafePointer
        // covers a button deleted in between.
        juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<ThemeButton> (this)]
        {
            if (safeThis == nullptr)
                return;

            if (safeThis->retiredPicker != nullptr)
                safeThis->retiredPicker->setLookAndFeel (nullptr);

            safeThis->retiredPicker.reset();
            safeThis->retiredCatcher.reset();
        });
    }

    void ThemeButton::mouseDown (const juce::MouseEvent& e)
    {
        keyboardFocus = false;
        repaint();
        juce::TextButton::mouseDown (e);
    }

    // Tab turns the focus ring on and a mouse click turns it off. Focus given directly by code
    // leaves the flag alone, so the ring returns if it was last reached by Tab.
    void ThemeButton::focusGained (juce::Component::FocusChangeType cause)
    {
        if (cause == focusChangedByTabKey)
            keyboardFocus = true;
        else if (cause == focusChangedByMouseClick)
            keyboardFocus = false;

        juce::TextButton::focusGained (cause);
    }

    void ThemeButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
    {
        const auto width = getWidth();
        const auto height = getHeight();
        const auto baseColour = findColour (juce::TextButton::textColourOffId);
        auto textColour = baseColour;

        if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown || picker != nullptr)
        {
            const auto raised = theme::palette().surface1;
            g.setColour (raised);
            g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 4.0f);
            // The text now stands on surface1 instead of the header, so its colour is worked out
            // against that fill. The focus ring below keeps baseColour.
            textColour = theme::ink (textColour, raised, 4.5f);
        }

        // The widths shrink in turn and never go below zero. At width 80 the dots take 25, the gap
        // 6 and the text 41, ending 4 pixels from the right edge; at width 36 the gap is 3 and no
        // room is left for text.
        const auto dots = juce::jmin (25, juce::jmax (0, width - 8));
        paintThemeDots (g, { 4.0f, 0.0f, (float) dots, (float) height });

        const auto inner = juce::jmax (0, width - 8);
        const auto gap = juce::jmin (6, inner - dots);
        g.setColour (textColour);
        g.setFont (getLookAndFeel().getTextButtonFont (*this, height));
        g.drawText (getButtonText(), 4 + dots + gap, 0, inner - dots - gap, height, juce::Justification::centredLeft, false);

        // The flag is not reset when the focus leaves, so the actual focus is checked as well.
        if (keyboardFocus && hasKeyboardFocus (false))
        {
            g.setColour (baseColour);
            // The 2-pixel line is centred on its path, so an inset of 1 keeps it inside the
            // button.
            g.drawRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (0, width - 2), (float) juce::jmax (0, height - 2), 4.0f, 2.0f);
        }
    }

    // Repainting is enough, because paintButton looks up its colours afresh and stores none.
    void ThemeButton::themeChanged()
    {
        repaint();
    }
}
