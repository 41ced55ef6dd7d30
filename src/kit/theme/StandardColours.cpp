/*
 * Copies the current palette into a JUCE look-and-feel so that stock components match the theme. A
 * V4 look-and-feel first gets a whole colour scheme, then a table of single colours is laid over
 * it; any other kind gets the table alone. The look-and-feel keeps plain colour values with no tie
 * to the palette, so this has to run again after the palette changes.
 */
#include "StandardColours.h"

#include "ThemeContrast.h"
#include "ThemeState.h"

namespace varnik::theme
{
    namespace
    {
        juce::LookAndFeel_V4::ColourScheme schemeFrom (const Palette& p)
        {
            // The nine values are matched by position: window, widget and menu background,
            // outline, default text, default fill, highlighted text, highlighted fill, menu text.
            // Swapping two still compiles and merely paints wrongly.
            return { p.base, p.surface0, p.mantle, p.surface2, p.text, p.mauve, p.text, p.surface1, p.text };
        }
    }

    void applyStandardColours (juce::LookAndFeel& lookAndFeel)
    {
        const auto& p = palette();

        // The scheme must go in before the table, because setColourScheme resets the
        // look-and-feel's colours from the scheme and would overwrite entries set earlier.
        if (auto* v4 = dynamic_cast<juce::LookAndFeel_V4*> (&lookAndFeel))
            v4->setColourScheme (schemeFrom (p));

        // Held once so that the focus outlines of editors and combo boxes and the slider thumb
        // stay the same colour.
        const auto lavenderRole = p[familySlot (Slot::lavender)];
        // A default-made Colour has alpha 0, so parts given it draw nothing visible.
        const auto transparent = juce::Colour();
        // 0x4c is 76 of 255, about 30 percent, so the background still shows through a selection.
        const auto selectionTint = p.overlay2.withAlpha ((juce::uint8) 0x4c);

        // Some entries depend on each other. The caret and the outline of a label being edited are
        // worked out against p.mantle, the background both editing entries use, so a new
        // background there must be passed to ink as well. The popup alpha 0xfe is 254, the one
        // value rounded::painted lifts to 255: the menu turns rounded yet its fill is solid,
        // whereas a lower alpha would let what lies behind show through.
        const std::pair<int, juce::Colour> colours[] {
            { juce::ResizableWindow::backgroundColourId, p.base },
            { juce::DocumentWindow::textColourId, p.text },
            { juce::AlertWindow::backgroundColourId, p.base },
            { juce::AlertWindow::textColourId, p.text },
            { juce::AlertWindow::outlineColourId, p.surface2 },
            { juce::TextButton::buttonColourId, p.surface0 },
            { juce::TextButton::buttonOnColourId, p.surface1 },
            { juce::TextButton::textColourOffId, p.text },
            { juce::TextButton::textColourOnId, p.text },
            { juce::ToggleButton::textColourId, p.text },
            { juce::ToggleButton::tickColourId, p.mauve },
            { juce::ToggleButton::tickDisabledColourId, p.overlay0 },
            { juce::HyperlinkButton::textColourId, ink (p.blue) },
            { juce::Label::textColourId, p.text },
            { juce::Label::backgroundColourId, transparent },
            { juce::Label::outlineColourId, transparent },
            { juce::Label::textWhenEditingColourId, p.text },
            { juce::Label::backgroundWhenEditingColourId, p.mantle },
            { juce::Label::outlineWhenEditingColourId, ink (lavenderRole, p.mantle, 3.0f) },
            { juce::TextEditor::backgroundColourId, p.mantle },
            { juce::TextEditor::textColourId, p.text },
            { juce::TextEditor::highlightColourId, selectionTint },
            { juce::TextEditor::highlightedTextColourId, p.text },
            { juce::TextEditor::outlineColourId, p.surface2 },
            { juce::TextEditor::focusedOutlineColourId, lavenderRole },
            { juce::TextEditor::shadowColourId, transparent },
            { juce::CaretComponent::caretColourId, ink (p.rosewater, p.mantle, 3.0f) },
            { juce::ComboBox::backgroundColourId, p.surface0 },
            { juce::ComboBox::buttonColourId, p.surface0 },
            { juce::ComboBox::textColourId, p.text },
            { juce::ComboBox::outlineColourId, p.overlay2 },
            { juce::ComboBox::arrowColourId, p.subtext0 },
            { juce::ComboBox::focusedOutlineColourId, lavenderRole },
            // Never fully opaque: the rounded look-and-feel takes a translucent menu background
            // as the sign to draw rounded corners.
            { juce::PopupMenu::backgroundColourId, p.mantle.withAlpha ((juce::uint8) 0xfe) },
            { juce::PopupMenu::textColourId, p.text },
            { juce::PopupMenu::headerTextColourId, p.subtext0 },
            { juce::PopupMenu::highlightedBackgroundColourId, p.surface1 },
            { juce::PopupMenu::highlightedTextColourId, roles::textOnRaised() },
            { juce::ScrollBar::thumbColourId, p.overlay2 },
            { juce::ScrollBar::trackColourId, transparent },
            { juce::ScrollBar::backgroundColourId, transparent },
            { juce::ListBox::backgroundColourId, p.mantle },
            { juce::ListBox::outlineColourId, p.surface2 },
            { juce::ListBox::textColourId, p.text },
            { juce::TooltipWindow::backgroundColourId, p.mantle },
            { juce::TooltipWindow::textColourId, p.text },
            { juce::TooltipWindow::outlineColourId, p.surface2 },
            { juce::Slider::backgroundColourId, p.surface1 },
            { juce::Slider::trackColourId, p.mauve },
            { juce::Slider::thumbColourId, lavenderRole },
            { juce::Slider::rotarySliderFillColourId, p.mauve },
            { juce::Slider::rotarySliderOutlineColourId, p.surface1 },
            { juce::Slider::textBoxTextColourId, p.text },
            { juce::Slider::textBoxBackgroundColourId, p.mantle },
            { juce::Slider::textBoxHighlightColourId, selectionTint },
            { juce::Slider::textBoxOutlineColourId, p.surface2 },
            { juce::GroupComponent::outlineColourId, p.surface2 },
            { juce::GroupComponent::textColourId, p.subtext1 },
            { juce::DrawableButton::textColourId, p.text },
            { juce::DrawableButton::textColourOnId, p.text },
        };

        // Ids not listed keep the value they had, which for V4 comes from the scheme. A colour set
        // directly on a component still wins over these. setColour only stores the value and
        // repaints nothing, so components already on screen change when they are next painted.
        for (const auto& [id, colour] : colours)
            lookAndFeel.setColour (id, colour);
    }
}
