/*
 * Draws the header button and runs the popup menu behind it, which gathers UI size and the OpenGL
 * switch in one list. A click builds the menu afresh from the scaling object and the switch, shows
 * it asynchronously, and routes the chosen id back to whichever of the two it belongs to, so no
 * size or rendering state is kept here. The menuOpen flag spans the time from opening to the
 * result; it drives the compact style's highlight and the clean-up on destruction.
 */
#include "DisplayMenu.h"
#include "kit/widgets/PopupMenuPlacement.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

namespace varnik
{
    DisplayMenu::DisplayMenu (EditorScaling& scaling, ThemeMenu& menuOfThemes, OpenGLRendering* openGLSwitch)
        : TabFocusTextButton ("Display")
        , editorScaling (scaling)
        , openGL (openGLSwitch)
        , themeButton (menuOfThemes)
    {
        setButtonText ("Display");
        setTooltip ("UI size and rendering. Drag the bottom-right corner to resize.");
        setWantsKeyboardFocus (true);
        setMouseClickGrabsKeyboardFocus (false);
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
        onClick = [this] { showMenu(); };
        // The shared theme state now refers to this object, so the destructor has to take it out
        // again.
        theme::detail::state().listeners.add (this);
    }

    DisplayMenu::~DisplayMenu()
    {
        theme::detail::state().listeners.remove (this);

        // An open menu is drawn with this object's lookAndFeel, so it is closed before that member
        // goes. The call closes every active popup menu, not only this one.
        if (menuOpen)
            juce::PopupMenu::dismissAllActiveMenus();

        if (auto* parent = themeButton.getParentComponent())
            parent->removeChildComponent (&themeButton);
    }

    juce::PopupMenu DisplayMenu::buildMenu() const
    {
        juce::PopupMenu menu;
        menu.addSectionHeader ("UI size");

        const auto sizes = editorScaling.createMenu();
        // Copies the size items instead of nesting the menu, so they sit directly under the
        // header. The ids stay unchanged, which lets handleMenuResult pass them straight to
        // selectMenuItem.
        for (juce::PopupMenu::MenuItemIterator it (sizes); it.next();)
        {
            const auto& item = it.getItem();
            menu.addItem (item.itemID, item.text, item.isEnabled, item.isTicked);
        }

        if (openGL != nullptr)
        {
            menu.addSeparator();
            menu.addItem (openGLItemId, "OpenGL rendering", true, openGL->isOpenGLEnabled());
        }

        return menu;
    }

    void DisplayMenu::showMenu()
    {
        lookAndFeel.configure (*this);

        const auto options = PopupMenuPlacement::placeWithinEditor (juce::PopupMenu::Options()
                                                                        .withTargetComponent (this)
                                                                        .withMaximumNumColumns (1)
                                                                        .withStandardItemHeight (24));
        auto menu = buildMenu();
        menu.setLookAndFeel (&lookAndFeel);
        // Set before the repaint, so the compact button stays highlighted while the menu is up
        // even after the mouse has left it.
        menuOpen = true;
        repaint();

        // The menu can outlive the button, so the callback holds a SafePointer and drops a result
        // that arrives after deletion.
        menu.showMenuAsync (options, [safeThis = juce::Component::SafePointer<DisplayMenu> (this)] (int result)
        {
            if (safeThis != nullptr)
                safeThis->handleMenuResult (result);
        });
    }

    void DisplayMenu::handleMenuResult (int itemId)
    {
        menuOpen = false;

        // Tested first because 2001 would also pass the >= 1000 test below, where the size ids
        // such as 1125 for 125% go. A dismissed menu gives 0, which matches neither branch.
        if (itemId == openGLItemId)
        {
            if (openGL != nullptr)
                openGL->setOpenGLEnabled (! openGL->isOpenGLEnabled(), OpenGLRendering::Choice::remembered);
        }
        else if (itemId >= 1000)
        {
            editorScaling.selectMenuItem (itemId);
        }

        repaint();
    }

    void DisplayMenu::paintButton (juce::Graphics& g, bool highlighted, bool down)
    {
        const auto width = getWidth();
        const auto height = getHeight();
        const auto ringColour = findColour (juce::TextButton::textColourOffId);
        auto caption = ringColour;
        juce::Rectangle<int> captionArea;
        juce::Justification justification = juce::Justification::centred;
        juce::Font font;

        if (compact)
        {
            // At rest the compact style fills nothing, so whatever lies behind the button shows
            // through.
            if (highlighted || down || menuOpen)
            {
                const auto raised = theme::detail::state().palette.surface1;
                g.setColour (raised);
                g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
                caption = theme::ink (caption, raised, 4.5f);
            }

            captionArea = { 4, 0, juce::jmax (0, width - 8), height };
            justification = juce::Justification::centredLeft;
            font = themeButton.getLookAndFeel().getTextButtonFont (themeButton, height);
        }
        else
        {
            const auto background = findColour (getToggleState() ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
            getLookAndFeel().drawButtonBackground (g, *this, background, highlighted, down);

            // The factors multiply: hovered and pressed together leave about 0.675 of the
            // caption's opacity.
            if (highlighted)
                caption = caption.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (caption.getAlpha() * 0.9f)));
            if (down)
                caption = caption.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (caption.getAlpha() * 0.75f)));

            captionArea = { 8, 0, juce::jmax (0, width - 16), height };
            font = getLookAndFeel().getTextButtonFont (*this, height);
        }

        // Applied after the factors above, so it combines with them; an opaque caption drops from
        // 255 to 127.
        if (! isEnabled())
            caption = caption.withAlpha ((juce::uint8) (caption.getAlpha() / 2));

        g.setColour (caption);
        g.setFont (font);
        g.drawText ("Display", captionArea, justification, false);

        if (showsFocusRing())
        {
            // Uses the colour saved at the start, so dimming the caption does not dim the ring.
            // The inset of 1 keeps the 2 pixel stroke inside the bounds.
            g.setColour (ringColour);
            g.drawRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (0, width - 2), (float) juce::jmax (0, height - 2), 4.0f, 2.0f);
        }
    }


    void DisplayMenu::themeChanged()
    {
        // A repaint is enough, since paintButton looks its colours up on each call.
        repaint();
    }
}
