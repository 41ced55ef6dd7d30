#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The colour sets the editor writes into its buttons, each computed from the current palette
    and the colour roles when called: the editor calls them again on every theme change.
    Message thread.
*/
namespace EditorButtonStyling
{
    /** A voice's toggle: the voice's parameter colours, its accent as the pill outline, drawn
        by the pill look.
    */
    void applyVoiceColouring (juce::TextButton& button, juce::Colour accent, juce::LookAndFeel& pillLook);

    /** A voice tab: quiet body, raised when selected, the voice's accent for outline and bar. */
    void styleVoiceTab (juce::TextButton& tab, juce::Colour accent);

    /** An output pill with its own fill, accent and caption colour while on. */
    void styleOutputPill (juce::TextButton& pill, juce::Colour fillWhenOn, juce::Colour accent, juce::Colour textWhenOn);

    /** A plain raised button: surface0 body, surface1 when on, texts readable on both. */
    void styleRaisedButton (juce::Button& button);

    /** The button that carries the one action waiting to be taken: filled with mauve, its
        caption readable on that fill.
    */
    void stylePrimaryButton (juce::Button& button);

    /** The "?" button: primary while an update is available, else raised. */
    void styleHelpButton (juce::Button& button, bool updateAvailable);

    /** Gives an export icon the download glyph in colour, made to reach 3.0 on surface0.
        A null button is left alone.
    */
    void tintExportIcon (juce::DrawableButton* button, juce::Colour colour);

    /** The glyph's SVG text in an exact colour, for tintExportIcon. */
    juce::String exportIconSvg (juce::Colour colour);
}
