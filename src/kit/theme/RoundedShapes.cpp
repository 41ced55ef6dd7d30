/*
 * Holds the geometry and colour rules behind the rounded look-and-feel layer. The alpha of the
 * popup background decides whether menus and frames are rounded, and the same colour, passed
 * through painted, then fills the menu. Item functions share itemRow, so the tick, its column and
 * the gap after it all follow from one row size.
 */
#include "RoundedShapes.h"

#include "ThemeState.h"

#include <utility>

namespace varnik::theme::rounded
{
    namespace
    {
        constexpr float cornerSize = 4.0f;

        juce::Rectangle<float> halfPixelInset (int width, int height)
        {
            // A one-pixel outline on this rectangle covers whole pixels: width 100 runs from 0.5
            // to 99.5. Sizes below 1 give an empty rectangle, not a negative one.
            return { 0.5f, 0.5f, (float) juce::jmax (0, width - 1), (float) juce::jmax (0, height - 1) };
        }

        /** A menu item's inner row and the height its font is held to, as JUCE's V4 look has them. */
        std::pair<juce::Rectangle<int>, float> itemRow (juce::Rectangle<int> area)
        {
            // For a 200 by 24 item the row is 198 by 22, then loses min (5, 10) = 5 px at each
            // side to become 188 by 22, with a font height of 22 / 1.3, about 16.9.
            auto row = area.reduced (1);
            row.reduce (juce::jmin (5, area.getWidth() / 20), 0);
            return { row, (float) row.getHeight() / 1.3f };
        }
    }

    juce::Colour popupBackground (const juce::LookAndFeel& lookAndFeel)
    {
        // Asking a look-and-feel for a colour it does not hold trips a JUCE assertion, so its
        // table is checked first.
        if (! lookAndFeel.isColourSpecified (juce::PopupMenu::backgroundColourId))
            return juce::Colours::black;

        return lookAndFeel.findColour (juce::PopupMenu::backgroundColourId);
    }

    bool isOn (const juce::LookAndFeel& lookAndFeel)
    {
        return ! popupBackground (lookAndFeel).isOpaque();
    }

    juce::Colour painted (juce::Colour colour)
    {
        // Only the marker value is lifted; an alpha of 200 stays translucent.
        return colour.getAlpha() == 254 ? colour.withAlpha ((juce::uint8) 255) : colour;
    }

    bool belongsToAlertWindow (const juce::TextEditor& editor)
    {
        // Only the direct parent counts; an editor nested deeper in an alert window gives false.
        return dynamic_cast<juce::AlertWindow*> (editor.getParentComponent()) != nullptr;
    }

    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
    {
        g.setColour (painted (editor.findColour (juce::TextEditor::backgroundColourId)));
        g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerSize);
    }

    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
    {
        // isEnabled() is false also when an ancestor is disabled.
        if (! editor.isEnabled())
            return;

        // A read-only editor keeps the thin outline even while it has focus.
        const auto focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
        const auto thickness = focused ? 2.0f : 1.0f;

        g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
        // Insetting by half the thickness keeps the stroke inside the editor: at 2 px and width
        // 100 it is centred on 1 and 99 and covers 0 to 100.
        g.drawRoundedRectangle (thickness / 2.0f, thickness / 2.0f,
                                juce::jmax (0.0f, (float) width - thickness), juce::jmax (0.0f, (float) height - thickness),
                                cornerSize, thickness);
    }

    void fillPopupMenuBackground (juce::Graphics& g, int width, int height, juce::Colour background)
    {
        const auto area = halfPixelInset (width, height);
        g.setColour (painted (background));
        g.fillRoundedRectangle (area, cornerSize);
        g.setColour (palette().overlay2);
        g.drawRoundedRectangle (area, cornerSize, 1.0f);
    }

    void fillHighlightedItem (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour)
    {
        g.setColour (colour);
        g.fillRoundedRectangle ((float) area.getX() + 2.0f, (float) area.getY() + 1.0f,
                                (float) juce::jmax (0, area.getWidth() - 4), (float) juce::jmax (0, area.getHeight() - 2), 2.0f);
    }

    void drawTick (juce::Graphics& g, const juce::Path& tick, juce::Rectangle<int> area)
    {
        auto [row, fontHeight] = itemRow (area);
        // A 24 px high item gets a 17 px column; trimming a fifth from each side leaves 10.2 px
        // for the tick, which keeps its proportions.
        const auto column = row.removeFromLeft (juce::roundToInt (fontHeight)).toFloat();
        g.fillPath (tick, tick.getTransformToScaleToFit (column.reduced (column.getWidth() / 5.0f, 0.0f), true));
    }

    int tickColumnGap (int itemHeight)
    {
        // Half the font height: the room JUCE leaves after an icon in the same column.
        return juce::roundToInt (itemRow ({ 0, 0, 0, itemHeight }).second * 0.5f);
    }

    juce::Rectangle<int> besideTickColumn (juce::Rectangle<int> area)
    {
        // The cap stops an item narrower than the gap from being trimmed past its right edge.
        return area.withTrimmedLeft (juce::jmin (tickColumnGap (area.getHeight()), area.getWidth()));
    }

    juce::Path arrowBand (int width, int height, bool isScrollUpArrow)
    {
        // Twice the arrow's height, so the flat side lies outside the arrow's area and only the
        // menu's outer corners are rounded.
        juce::Path band;
        // With height 20 the up arrow's band runs from 1 to 39 and the down arrow's from -19 to
        // 19. The 1 px inset and 3.5 radius follow the inner edge of the menu's outline.
        const auto y = isScrollUpArrow ? 1.0f : 1.0f - (float) height;
        band.addRoundedRectangle (1.0f, y, (float) juce::jmax (0, width - 2), (float) juce::jmax (0, 2 * height - 2),
                                  3.5f, 3.5f, isScrollUpArrow, isScrollUpArrow, ! isScrollUpArrow, ! isScrollUpArrow);
        return band;
    }

    void drawFrame (juce::Graphics& g, int width, int height)
    {
        g.setColour (palette().overlay2);
        g.drawRoundedRectangle (halfPixelInset (width, height), cornerSize, 1.0f);
    }
}
