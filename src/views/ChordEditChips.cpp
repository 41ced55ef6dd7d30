/*
 * Paints the quiet chip and adds a menu click to a button and a text field. Painting picks the
 * fill from the button's state, then a caption readable on that fill, then dims both when
 * disabled. The two shortcut classes share one press routine: it sets shortcutClickActive, and the
 * matching release clears it, so the base class sees either both halves of a click or neither.
 */
#include "ChordEditChips.h"
#include "ChordEditButtonFace.h"
#include "MenuClick.h"

#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"
#include "kit/widgets/TextWidth.h"

namespace
{
    constexpr float captionHeight = 12.5f;
    constexpr float cornerSize = 4.0f;
}

int QuietChipButton::getIdealWidth() const
{
    // A caption 30.4 px wide gives 30 + 18 = 48. That leaves more room than the 4 px on each side
    // that paintButton keeps free of text.
    return juce::roundToInt (varnik::textWidth (juce::Font (captionHeight), getButtonText())) + 18;
}

void QuietChipButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& palette = varnik::theme::palette();
    const auto selected = getToggleState();
    const auto disabled = ! ChordEditButtonFace::enabledHere (*this);
    // The half-pixel inset puts the 1 px outline on whole pixels, inside the bounds; without it
    // half the stroke would be clipped.
    const auto area = juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (0.0f, (float) getWidth() - 1.0f), juce::jmax (0.0f, (float) getHeight() - 1.0f));

    const auto surface = CadrelleUiColours::quietChipFill (selected, highlighted, down);
    const auto fill = disabled ? ChordEditButtonFace::withOpacity (surface, 0.5f) : surface;

    g.setColour (fill);
    g.fillRoundedRectangle (area, cornerSize);

    const auto outline = selected ? palette[varnik::theme::Slot::mauve]
                                  : palette.surface2.withAlpha ((juce::uint8) (highlighted ? 0xE6 : 0x99));
    g.setColour (outline);
    g.drawRoundedRectangle (area, cornerSize, 1.0f);

    const auto preferred = (selected || highlighted) && ! down ? varnik::theme::roles::textOnRaised() : palette.text;
    // The caption is chosen against the undimmed surface, so a disabled chip keeps the same hue;
    // only its alpha is replaced afterwards.
    auto caption = CadrelleUiColours::readableOn (preferred, surface, 4.5f, selected ? 1.0f : 0.86f);
    if (disabled)
        caption = caption.withAlpha ((juce::uint8) 0x73);

    g.setColour (caption);
    g.setFont (juce::Font (captionHeight));
    g.drawFittedText (getButtonText(), juce::Rectangle<int> (4, 0, juce::jmax (0, getWidth() - 8), getHeight()), juce::Justification::centred, 1);

    ChordEditButtonFace::drawFocusRing (g, *this, cornerSize);
}

namespace
{
    /** Starts a menu click: true when the press was one and the menu was asked for. */
    bool takeShortcutPress (const juce::MouseEvent& e, bool& clickActive, const std::function<void()>& openMenu)
    {
        if (! isMenuClick (e.mods))
            return false;

        // Set before the menu is asked for, and also when no menu is attached: the press is
        // swallowed either way, so its release must be too.
        clickActive = true;

        if (openMenu != nullptr)
            openMenu();

        return true;
    }
}

void ShortcutTextButton::mouseDown (const juce::MouseEvent& e)
{
    if (! takeShortcutPress (e, shortcutClickActive, onShortcutMenu))
        juce::TextButton::mouseDown (e);
}

void ShortcutTextButton::mouseUp (const juce::MouseEvent& e)
{
    // Reading and clearing in one step limits the swallowing to one release; the next ordinary
    // click goes through.
    if (! std::exchange (shortcutClickActive, false))
        juce::TextButton::mouseUp (e);
}

void ShortcutTextEditor::mouseDown (const juce::MouseEvent& e)
{
    if (! takeShortcutPress (e, shortcutClickActive, onShortcutMenu))
        juce::TextEditor::mouseDown (e);
}

void ShortcutTextEditor::mouseUp (const juce::MouseEvent& e)
{
    if (! std::exchange (shortcutClickActive, false))
        juce::TextEditor::mouseUp (e);
}

void ShortcutTextEditor::focusGained (FocusChangeType cause)
{
    // The base class goes first, so whatever the callback does to the text or selection is not
    // undone by the base's own focus handling.
    juce::TextEditor::focusGained (cause);

    if (onFocusGained != nullptr)
        onFocusGained();
}
