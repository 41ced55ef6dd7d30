/*
 * Gives popup menus the colours and font of the component that opens them and paints a row of
 * palette samples beside theme families. configure copies those settings and fills two lookups:
 * palettes by item id for drawing, and family names for measuring. The sizing and drawing
 * overrides only read them, so configure must run before a popup is measured or shown.
 */
#include "ThemeMenuLookAndFeel.h"

#include "ThemeMenu.h"
#include "ThemeState.h"
#include "platform/DesktopDarkMode.h"

namespace varnik
{
    namespace
    {
        // findColour asserts in debug builds for an id nobody has set, so the check comes first.
        juce::Colour colourOrBlack (const juce::LookAndFeel& lookAndFeel, int id)
        {
            return lookAndFeel.isColourSpecified (id) ? lookAndFeel.findColour (id) : juce::Colours::black;
        }
    }

    ThemeMenuLookAndFeel::ThemeMenuLookAndFeel() = default;
    ThemeMenuLookAndFeel::~ThemeMenuLookAndFeel() = default;

    void ThemeMenuLookAndFeel::configure (juce::Component& source)
    {
        auto& from = source.getLookAndFeel();

        for (const auto id : { juce::PopupMenu::backgroundColourId, juce::PopupMenu::textColourId, juce::PopupMenu::headerTextColourId,
                               juce::PopupMenu::highlightedBackgroundColourId, juce::PopupMenu::highlightedTextColourId })
            setColour (id, colourOrBlack (from, id));

        font = from.getPopupMenuFont();
        // Alpha 0x59 is 89 of 255, about 35 %.
        swatchOutline = colourOrBlack (from, juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x59);

        swatches.clear();
        swatchNames.clear();
        // The samples show what picking a family would give now, since a pick keeps the mode.
        const auto mode = theme::detail::state().selection.mode;

        for (int family = 0; family < theme::numFamilies; ++family)
        {
            const auto index = theme::appearanceIndexFor ({ family, mode }, platform::isDesktopDarkModeActive());
            // Keyed by the item ids ThemeMenu::createMenu assigns; the two must stay in step.
            swatches[ThemeMenu::firstFamilyItemId + family] = theme::Palette::from (theme::appearances[(size_t) index]);
            swatchNames.add (juce::String (juce::CharPointer_UTF8 (theme::families[(size_t) family].name)));
        }
    }

    // Adds up item heights and starts again after each column break. With 24 px rows the compact
    // theme menu has columns of 72 and 240 px, so 240 counts.
    int ThemeMenuLookAndFeel::menuHeight (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
    {
        int column = 0;
        int tallest = 0;

        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
        {
            const auto& item = items.getItem();
            int width = 0;
            int height = 0;
            juce::LookAndFeel_V4::getIdealPopupMenuItemSize (item.text, item.isSeparator, options.getStandardItemHeight(), width, height);
            column += height;
            tallest = juce::jmax (tallest, column);

            if (item.shouldBreakAfter)
                column = 0;
        }

        return tallest + 2 * getPopupMenuBorderSize();
    }

    juce::Font ThemeMenuLookAndFeel::getPopupMenuFont()
    {
        return font;
    }

    void ThemeMenuLookAndFeel::getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                                     int& idealWidth, int& idealHeight, const juce::PopupMenu::Options&)
    {
        getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);

        // Only the text is available here, so any item that bears a family's name gets the extra
        // width.
        if (! isSeparator && swatchNames.contains (text))
            idealWidth += swatchWidth;
    }

    void ThemeMenuLookAndFeel::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, bool isHighlighted,
                                                             const juce::PopupMenu::Item& item, const juce::PopupMenu::Options&)
    {
        // A default Colour means the item has none of its own; the null pointer lets the base
        // class choose.
        const auto hasOwnColour = item.colour != juce::Colour();
        drawPopupMenuItem (g, area, item.isSeparator, item.isEnabled, isHighlighted, item.isTicked, item.subMenu != nullptr,
                           item.text, item.shortcutKeyDescription, item.image.get(), hasOwnColour ? &item.colour : nullptr);

        const auto found = swatches.find (item.itemID);

        // Looking up with find leaves the map unchanged for other ids. Items with a submenu get no
        // swatches.
        if (found == swatches.end() || item.subMenu != nullptr)
            return;

        const auto& palette = found->second;
        // Five 8 px squares at a 10 px pitch span 48 px, which leaves 10 px free at the right
        // edge.
        const auto left = area.getRight() - 58;
        const auto centreY = area.getY() + area.getHeight() / 2;
        const juce::Colour swatchColours[] { palette.base, palette.surface0, palette.mauve, palette.teal, palette.peach };

        for (int i = 0; i < 5; ++i)
        {
            const auto x = (float) (left + 10 * i);
            g.setColour (swatchColours[i]);
            g.fillRoundedRectangle (x, (float) centreY - 4.0f, 8.0f, 8.0f, 2.0f);
            g.setColour (swatchOutline);
            g.drawRoundedRectangle (x + 0.25f, (float) centreY - 3.75f, 7.5f, 7.5f, 2.0f, 0.5f);
        }
    }
}
