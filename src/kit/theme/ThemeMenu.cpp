/*
 * Lets the user pick a theme from a popup and carries the choice through to settings and to the
 * current theme. showMenuFor builds the menu from the current selection and shows it without
 * blocking; the answer comes back later through handleMenuResult, which turns the item id into a
 * selection, saves it and applies it. The button also listens to the shared theme state, so its
 * caption follows changes made elsewhere. The look-and-feel must be configured before each popup,
 * and the listener must be removed before the object goes.
 */
#include "ThemeMenu.h"

#include "kit/widgets/PopupMenuPlacement.h"
#include "ThemeDots.h"
#include "platform/DesktopDarkMode.h"

namespace varnik
{
    namespace
    {
        // The position is the mode number kept in a selection, so the order must not change.
        const char* const modeNames[] { "Dark", "Light", "Follow system" };

        juce::uint8 scaledAlpha (juce::uint8 alpha, float factor)
        {
            return (juce::uint8) juce::jmin (255, juce::roundToInt ((float) alpha * factor));
        }
    }

    // store is declared before settingsFolder and baseFolder, so it reads both arguments before
    // they are moved from. Reordering the members would hand it emptied values.
    ThemeMenu::ThemeMenu (juce::String folder, juce::File base)
        : store (folder, base)
        , settingsFolder (std::move (folder))
        , baseFolder (std::move (base))
    {
        setName ("Colour theme");
        setWantsKeyboardFocus (true);
        setMouseClickGrabsKeyboardFocus (false);
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
        setTooltip ("Choose the colour theme. Your choice is remembered.");
        onClick = [this] { showMenuFor (*this); };
        theme::detail::state().listeners.add (this);
        refresh();
    }

    ThemeMenu::~ThemeMenu()
    {
        theme::detail::state().listeners.remove (this);

        // An open popup still points at menuLookAndFeel, which is destroyed with this object.
        if (menuOpen)
            juce::PopupMenu::dismissAllActiveMenus();
    }

    void ThemeMenu::refresh()
    {
        setButtonText (juce::String (juce::CharPointer_UTF8 (theme::currentAppearance().name)));
        repaint();
    }

    void ThemeMenu::choose (theme::Selection selection)
    {
        theme::saveSelection (store, selection);
        theme::apply (selection, platform::isDesktopDarkModeActive());
        refresh();
    }

    // Ticks come from the current selection. The compact form breaks the column after the third
    // mode; the other form puts a separator there.
    juce::PopupMenu ThemeMenu::createMenu (MenuForm form) const
    {
        const auto compact = form == MenuForm::compact;
        const auto current = theme::detail::state().selection;
        juce::PopupMenu menu;

        for (int mode = 0; mode < 3; ++mode)
        {
            juce::PopupMenu::Item item (modeNames[mode]);
            item.itemID = firstModeItemId + mode;
            item.isTicked = current.mode == mode;
            item.shouldBreakAfter = compact && mode == 2;
            menu.addItem (std::move (item));
        }

        if (! compact)
            menu.addSeparator();

        // Family ids run from 100 to 109, clear of the modes and of 0, which JUCE reports for a
        // dismissed menu.
        for (int family = 0; family < theme::numFamilies; ++family)
            menu.addItem (firstFamilyItemId + family, juce::String (juce::CharPointer_UTF8 (theme::families[(size_t) family].name)),
                          true, current.family == family);

        return menu;
    }

    void ThemeMenu::showMenuFor (juce::Component& target)
    {
        menuLookAndFeel.configure (*this);

        const auto options = PopupMenuPlacement::placeWithinEditor (juce::PopupMenu::Options()
                                                                        .withTargetComponent (&target)
                                                                        .withMaximumNumColumns (1)
                                                                        .withStandardItemHeight (24));
        auto menu = createMenu (MenuForm::oneColumn);

        // A one-column menu taller than the editor leaves room for goes into two columns.
        if (auto* parent = options.getParentComponent())
            if (menuLookAndFeel.menuHeight (menu, options) > parent->getHeight() - 2 * menuLookAndFeel.getPopupMenuBorderSize() - 26)
                menu = createMenu (MenuForm::compact);

        // This has to follow the height check, because the compact form is a fresh menu without a
        // look-and-feel.
        menu.setLookAndFeel (&menuLookAndFeel);
        menuOpen = true;

        // The result can arrive after this button is gone; the safe pointer is then null and the
        // result is dropped.
        menu.showMenuAsync (options, [safeThis = juce::Component::SafePointer<ThemeMenu> (this)] (int result)
        {
            if (safeThis != nullptr)
                safeThis->handleMenuResult (result);
        });
    }

    void ThemeMenu::handleMenuResult (int result)
    {
        // Cleared before any return, so a dismissal also marks the menu as closed.
        menuOpen = false;
        auto selection = theme::detail::state().selection;

        // Only one part of the selection changes: id 102 sets family 2 and keeps the mode.
        if (result >= firstModeItemId && result < firstModeItemId + 3)
            selection.mode = result - firstModeItemId;
        else if (result >= firstFamilyItemId && result < firstFamilyItemId + theme::numFamilies)
            selection.family = result - firstFamilyItemId;
        else
            return;

        if (selection == theme::detail::state().selection)
            return;

        theme::saveSelection (store, selection);
        theme::apply (selection, platform::isDesktopDarkModeActive());
        refresh();
    }

    void ThemeMenu::themeChanged()
    {
        refresh();
    }

    void ThemeMenu::mouseDown (const juce::MouseEvent& e)
    {
        focusFromKeyboard = false;
        repaint();
        juce::TextButton::mouseDown (e);
    }

    // Other causes, such as focus returning to the window, leave the flag as it was.
    void ThemeMenu::focusGained (juce::Component::FocusChangeType cause)
    {
        if (cause == focusChangedByTabKey)
            focusFromKeyboard = true;
        else if (cause == focusChangedByMouseClick)
            focusFromKeyboard = false;

        juce::TextButton::focusGained (cause);
    }

    void ThemeMenu::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
    {
        auto colour = findColour (juce::TextButton::textColourOffId);
        // The pressed state wins over highlighting, and the disabled factor comes on top: alpha
        // 200 becomes 180 when highlighted, then 90 if also disabled.
        auto alpha = colour.getAlpha();

        if (shouldDrawButtonAsDown)
            alpha = scaledAlpha (alpha, 0.75f);
        else if (shouldDrawButtonAsHighlighted)
            alpha = scaledAlpha (alpha, 0.9f);

        // isEnabled() is false also when an ancestor is disabled.
        if (! isEnabled())
            alpha = scaledAlpha (alpha, 0.5f);

        const auto captionColour = colour.withAlpha (alpha);
        auto& ownLookAndFeel = getLookAndFeel();
        ownLookAndFeel.drawButtonBackground (g, *this, findColour (getToggleState() ? buttonOnColourId : buttonColourId),
                                          shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

        // With 8 px kept free on each side, a width of 100 leaves 84: 25 for the dots, 6 for the
        // gap and 53 for the caption, which starts at 39. At width 30 the dots take all 14 and the
        // caption gets nothing.
        const auto available = juce::jmax (getWidth() - 16, 0);
        const auto dots = juce::jmin (available, 25);
        paintThemeDots (g, { 8.0f, 0.0f, (float) dots, (float) getHeight() });

        const auto gap = juce::jmin (available - dots, 6);
        g.setColour (captionColour);
        g.setFont (ownLookAndFeel.getTextButtonFont (*this, getHeight()));
        g.drawFittedText (getButtonText(), 8 + dots + gap, 0, available - dots - gap, getHeight(), juce::Justification::centred, 1, 0.0f);

        // The ring shows only for focus reached by keyboard, and uses the undimmed colour.
        if (focusFromKeyboard && hasKeyboardFocus (false))
        {
            g.setColour (colour);
            g.drawRect (1, 1, juce::jmax (getWidth() - 2, 0), juce::jmax (getHeight() - 2, 0), 2);
        }
    }
}
