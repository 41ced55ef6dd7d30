#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnik::theme
{
    namespace rounded
    {
        /** The colour a look-and-feel holds itself for PopupMenu::backgroundColourId; black
            (opaque) when its own table has none.
        */
        juce::Colour popupBackground (const juce::LookAndFeel& lookAndFeel);

        /** A translucent popup background turns the rounded drawing on. */
        bool isOn (const juce::LookAndFeel& lookAndFeel);

        /** Alpha 254 is the marker for "rounded but opaque"; it paints at 255. */
        juce::Colour painted (juce::Colour colour);

        bool belongsToAlertWindow (const juce::TextEditor& editor);

        void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&);
        void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&);
        void fillPopupMenuBackground (juce::Graphics&, int width, int height, juce::Colour background);
        void fillHighlightedItem (juce::Graphics&, juce::Rectangle<int> area, juce::Colour colour);

        /** The tick in the item's tick column, where JUCE's V4 look puts it. */
        void drawTick (juce::Graphics&, const juce::Path& tick, juce::Rectangle<int> area);

        /** The gap rounded menu items leave after their tick column, for an item that high. */
        int tickColumnGap (int itemHeight);

        /** The item's area less the gap after the tick column, so the text never meets the tick. */
        juce::Rectangle<int> besideTickColumn (juce::Rectangle<int> area);
        juce::Path arrowBand (int width, int height, bool isScrollUpArrow);
        void drawFrame (juce::Graphics&, int width, int height);
    }

    /** A look-and-feel layer that draws text editors, popup menus, their scroll arrows and
        resizable frames with rounded corners whenever its popup background colour is
        translucent; with an opaque one everything is drawn as by Base. Outlines of menus and
        frames take the current palette's overlay2. Rounded menu items also keep their text a
        gap away from the tick column, and a rounded menu inside a component stays see-through
        at its corners. Stateless. Message thread.
    */
    template <typename Base>
    class RoundedShapes : public Base
    {
    public:
        using Base::Base;

        void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override
        {
            if (rounded::belongsToAlertWindow (editor))
                Base::fillTextEditorBackground (g, width, height, editor);
            else
                rounded::fillTextEditorBackground (g, width, height, editor);
        }

        void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override
        {
            if (rounded::belongsToAlertWindow (editor))
                Base::drawTextEditorOutline (g, width, height, editor);
            else
                rounded::drawTextEditorOutline (g, width, height, editor);
        }

        void drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height, const juce::PopupMenu::Options&) override
        {
            if (rounded::isOn (*this))
                rounded::fillPopupMenuBackground (g, width, height, rounded::popupBackground (*this));
            else
                this->drawPopupMenuBackground (g, width, height);
        }

        void preparePopupMenuWindow (juce::Component& window) override
        {
            Base::preparePopupMenuWindow (window);

            // A menu opened inside a component is a child component, see-through whatever the
            // desktop offers; JUCE marks it opaque wherever desktop windows cannot be and would
            // paint white behind the rounded corners.
            if (rounded::isOn (*this) && window.getParentComponent() != nullptr)
                window.setOpaque (false);
        }

        void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                        int& idealWidth, int& idealHeight) override
        {
            Base::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);

            // The text moved right by the gap keeps the room after it that the base leaves.
            if (! isSeparator && rounded::isOn (*this))
                idealWidth += rounded::tickColumnGap (idealHeight);
        }

        void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour) override
        {
            if (isSeparator || ! rounded::isOn (*this))
            {
                Base::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                         text, shortcutKeyText, icon, textColour);
                return;
            }

            const auto highlighted = isActive && isHighlighted;

            if (highlighted)
                rounded::fillHighlightedItem (g, area, this->findColour (juce::PopupMenu::highlightedBackgroundColourId));

            // The base draws no square highlight over the rounded one, but the highlighted text colour.
            const auto highlightedText = this->findColour (juce::PopupMenu::highlightedTextColourId);
            const auto* colour = highlighted ? &highlightedText : textColour;

            // An icon takes the tick's place, as in the base.
            if (isTicked && icon == nullptr)
            {
                const auto ink = colour != nullptr ? *colour : this->findColour (juce::PopupMenu::textColourId);
                g.setColour (isActive ? ink : ink.withMultipliedAlpha (0.5f));
                rounded::drawTick (g, this->getTickShape (1.0f), area);
            }

            Base::drawPopupMenuItem (g, rounded::besideTickColumn (area), false, isActive, false, false, hasSubMenu,
                                     text, shortcutKeyText, icon, colour);
        }

        void drawPopupMenuUpDownArrowWithOptions (juce::Graphics& g, int width, int height, bool isScrollUpArrow,
                                                  const juce::PopupMenu::Options&) override
        {
            if (! rounded::isOn (*this))
            {
                this->drawPopupMenuUpDownArrow (g, width, height, isScrollUpArrow);
                return;
            }

            const juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (rounded::arrowBand (width, height, isScrollUpArrow));
            this->drawPopupMenuUpDownArrow (g, width, height, isScrollUpArrow);
        }

        void drawResizableFrame (juce::Graphics& g, int width, int height, const juce::BorderSize<int>& borders) override
        {
            if (rounded::isOn (*this))
                rounded::drawFrame (g, width, height);
            else
                juce::LookAndFeel_V2::drawResizableFrame (g, width, height, borders);
        }
    };
}
