/*
 * Paints the backdrop, panel, heading and divider beneath the children and the scroll fades above
 * them, and hands the current palette to the child controls. JUCE controls store the colours they
 * are given, so applyThemeColours has to run again after a theme change, whereas the painting
 * reads the palette afresh each time. The message kind, the question's danger flag and the
 * selected index are kept as members, which lets the colours be rebuilt without repeating the
 * event that set them.
 */
#include "ProjectLibraryOverlay.h"

#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"
#include "views/PanelComponent.h"

namespace
{
    constexpr int fadeHeight = 8;

    // A function rather than a constant, so each call takes the red of the palette in force. The
    // fill is about 36 percent opaque and lets what lies behind show through.
    juce::Colour dangerFill() { return varnik::theme::palette().red.withAlpha ((juce::uint8) 0x5C); }

    bool isMocha() { return juce::String (varnik::theme::currentAppearance().id) == "catppuccin-mocha"; }
}

void ProjectLibraryOverlay::paint (juce::Graphics& g)
{
    const auto& palette = varnik::theme::palette();
    // The same call as in resized, with the same flag, keeps the painted panel under the children.
    const auto layout = layoutFor (getWidth(), getHeight(), confirmationVisible);
    const auto panel = layout.panel;

    g.fillAll (palette.dark ? palette.mantle.withAlpha ((juce::uint8) 0xD9) : palette.text.withAlpha ((juce::uint8) 0x6B));

    PanelComponent::paintPanel (g, panel, titleText);

    g.setColour (palette.subtext0);
    g.setFont (juce::Font (10.5f, juce::Font::bold));
    g.drawText ("PROJECTS", juce::Rectangle<int> (panel.getX() + 22, panel.getY() + 73, layout.listWidth, 16), juce::Justification::centredLeft, true);

    const auto dividerTop = panel.getY() + 78;
    const auto dividerLength = panel.getBottom() - 22 - dividerTop;

    if (dividerLength > 0)
    {
        g.setColour (palette.surface2.withAlpha ((juce::uint8) 0x6B));
        // The list ends 22 + listWidth from the panel's left edge and the form starts 20 further
        // on, so an offset of 32 puts the line in the middle of that gap.
        g.fillRect (panel.getX() + layout.listWidth + 32, dividerTop, 1, dividerLength);
    }
}

void ProjectLibraryOverlay::paintOverChildren (juce::Graphics& g)
{
    if (! projectViewport.isVisible())
        return;

    const auto mantle = varnik::theme::palette().mantle;
    const auto x = projectViewport.getX();
    const auto top = projectViewport.getY();
    const auto bottom = projectViewport.getBottom();
    // The view's width leaves out a visible scroll bar, so the fades do not cover it.
    const auto width = projectViewport.getViewWidth();
    const auto viewY = projectViewport.getViewPositionY();

    // Opaque one pixel inside the edge, gone eight pixels in: rows seem to slide under it.
    const auto fade = [&] (int edge, int inward)
    {
        // With the top edge at 100 the strip fills 100 to 108, solid at 101 and clear at 108. With
        // the bottom edge at 505 and inward -1 it fills 497 to 505, solid at 504 and clear at 497.
        const auto solidY = (float) (edge + inward);
        const auto clearY = (float) (edge + inward * fadeHeight);
        g.setGradientFill (juce::ColourGradient (mantle, 0.0f, solidY, mantle.withAlpha (0.0f), 0.0f, clearY, false));
        g.fillRect (x, inward > 0 ? edge : edge - fadeHeight, width, fadeHeight);
    };

    if (viewY > 0)
        fade (top, 1);

    // True while rows remain below the view: content of 408 in a view of 405 fades at the bottom
    // until the position reaches 3.
    if (viewY + projectViewport.getViewHeight() < projectListContent.getHeight())
        fade (bottom, -1);
}

//==============================================================================
void ProjectLibraryOverlay::applyThemeColours()
{
    const auto& palette = varnik::theme::palette();

    for (auto* label : { &nameLabel, &descriptionLabel })
        label->setColour (juce::Label::textColourId, palette.subtext1);

    emptyLabel.setColour (juce::Label::textColourId, palette.subtext0);
    confirmLabel.setColour (juce::Label::textColourId, palette.text);
    applyMessageColour();

    for (auto* field : std::initializer_list<juce::TextEditor*> { &nameEditor, &descriptionEditor })
    {
        field->setColour (juce::TextEditor::backgroundColourId, palette.base);
        field->setColour (juce::TextEditor::textColourId, palette.text);
        // In a TextEditor the text colour set above applies to text entered later; what the field
        // already holds needs recolouring separately.
        field->applyColourToAllText (palette.text);
        field->setColour (juce::TextEditor::outlineColourId, palette.overlay2);
        field->setColour (juce::TextEditor::focusedOutlineColourId, palette.mauve);
    }

    openFolderLink.setColour (juce::HyperlinkButton::textColourId, CadrelleUiColours::colorAccentText());

    for (auto* button : { &saveButton, &loadButton, &cancelButton, &closeButton })
        styleButton (*button, palette.surface0);

    styleButton (deleteButton, dangerFill());
    styleButton (confirmButton, confirmButtonFill());

    updateProjectButtonColours();
    repaint();
}

// Reads the stored kind, so showMessage must set messageIsError first, and a theme change can
// recolour a message already on display.
void ProjectLibraryOverlay::applyMessageColour()
{
    messageLabel.setColour (juce::Label::textColourId,
                            messageIsError ? CadrelleUiColours::colorDangerText() : CadrelleUiColours::colorStatusSuccess());
}

juce::Colour ProjectLibraryOverlay::confirmButtonFill() const
{
    return confirmationIsDanger ? dangerFill() : varnik::theme::palette().surface0;
}

void ProjectLibraryOverlay::styleButton (juce::TextButton& button, juce::Colour fill)
{
    const auto& palette = varnik::theme::palette();
    button.setColour (juce::TextButton::buttonColourId, fill);
    button.setColour (juce::TextButton::textColourOnId, CadrelleUiColours::colorButtonPrimaryText());
    // The label colour is worked out from the fill, so a button whose fill changes has to come
    // through here again.
    button.setColour (juce::TextButton::textColourOffId, CadrelleUiColours::buttonLabel (palette.text, fill, { palette.mantle, palette.base }, 1.0f));
}

void ProjectLibraryOverlay::updateProjectButtonColours()
{
    const auto& palette = varnik::theme::palette();
    const auto primaryText = CadrelleUiColours::colorButtonPrimaryText();
    const auto otherRowText = CadrelleUiColours::colorButtonDimText (0.88f);

    // Only the dark Catppuccin keeps its own mauve on the selected row.
    const auto selectedRowText = isMocha() ? varnik::theme::ink (palette.mauve, palette.surface1, 4.5f)
                                           : CadrelleUiColours::buttonLabel (palette.mauve, palette.surface1, { palette.surface1 }, 1.0f);

    for (int index = 0; index < projectButtons.size(); ++index)
    {
        auto* row = projectButtons[index];
        // Rows and projects share one index, so the buttons must keep the order of the entries.
        // With selectedIndex at -1 no row matches and all get the unselected colours.
        const auto selected = index == selectedIndex;
        row->setColour (juce::TextButton::buttonColourId, selected ? palette.surface1 : palette.surface0);
        row->setColour (juce::TextButton::textColourOnId, primaryText);
        row->setColour (juce::TextButton::textColourOffId, selected ? selectedRowText : otherRowText);
    }
}
