/*
 * Writes colour sets into buttons by colour id; painting happens later, in whichever look reads
 * those ids. The colours are computed at the moment of the call and stored in the button, so a
 * button keeps its old set until its styling function runs again. Captions for voice tabs and
 * pills are picked against the fills the looks can put behind them, which ties these functions to
 * the shading in the tab and pill looks. The export icon takes another route: its colour goes into
 * SVG text, which is parsed into a drawable and handed to the button.
 */
#include "EditorButtonStyling.h"

#include "CadrelleUiColours.h"
#include "EditorColourIds.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

namespace EditorButtonStyling
{
    namespace
    {
        const varnik::theme::Palette& pal() { return varnik::theme::palette(); }

        // The three fills are those an unselected pill or tab can show: resting, hovered and
        // pressed. The third repeats the 0.16 step toward text that both looks apply to surface1
        // on a press, so a change to that step belongs here too.
        juce::Colour quietCaption()
        {
            const auto& p = pal();
            return CadrelleUiColours::textOn (p.subtext1, { p.surface0, p.surface1,
                                                            p.surface1.interpolatedWith (p.text, 0.16f) }, 3.5f);
        }
    }

    // The button refers to pillLook without owning it, so the look must outlive the button or be
    // unset from it first.
    void applyVoiceColouring (juce::TextButton& button, juce::Colour accent, juce::LookAndFeel& pillLook)
    {
        const auto colours = CadrelleUiColours::voiceParameterColours (accent);
        button.setColour (juce::TextButton::buttonColourId, colours.offFill);
        button.setColour (juce::TextButton::buttonOnColourId, colours.onFill);
        button.setColour (juce::TextButton::textColourOffId, colours.offText);
        button.setColour (juce::TextButton::textColourOnId, colours.onText);
        button.setColour (pillAccentColourId, accent);
        button.setLookAndFeel (&pillLook);
    }

    // The selected caption is matched to surface1 and surface2, because the tab look switches to
    // surface2 while a selected tab is pressed.
    void styleVoiceTab (juce::TextButton& tab, juce::Colour accent)
    {
        const auto& p = pal();
        tab.setColour (juce::TextButton::buttonColourId, p.surface0);
        tab.setColour (juce::TextButton::buttonOnColourId, p.surface1);
        tab.setColour (juce::TextButton::textColourOffId, quietCaption());
        tab.setColour (juce::TextButton::textColourOnId,
                       CadrelleUiColours::textOn (varnik::theme::roles::textOnRaised(), { p.surface1, p.surface2 }, 4.5f));
        tab.setColour (roleTabAccentColourId, accent);
    }

    // Unlike the quiet caption, textWhenOn is stored as given, so the caller must pick one that
    // reads on fillWhenOn.
    void styleOutputPill (juce::TextButton& pill, juce::Colour fillWhenOn, juce::Colour accent, juce::Colour textWhenOn)
    {
        pill.setColour (juce::TextButton::buttonColourId, pal().surface0);
        pill.setColour (juce::TextButton::buttonOnColourId, fillWhenOn);
        pill.setColour (juce::TextButton::textColourOffId, quietCaption());
        pill.setColour (juce::TextButton::textColourOnId, textWhenOn);
        pill.setColour (pillAccentColourId, accent);
    }

    void styleRaisedButton (juce::Button& button)
    {
        button.setColour (juce::TextButton::buttonColourId, pal().surface0);
        button.setColour (juce::TextButton::buttonOnColourId, pal().surface1);
        button.setColour (juce::TextButton::textColourOnId, CadrelleUiColours::colorButtonRaisedText());
        button.setColour (juce::TextButton::textColourOffId, CadrelleUiColours::colorButtonText());
    }

    // The caption colour is derived from mauve once and shared by both toggle states.
    void stylePrimaryButton (juce::Button& button)
    {
        const auto text = CadrelleUiColours::colorTextOnAccent (pal().mauve);
        button.setColour (juce::TextButton::buttonColourId, pal().mauve);
        button.setColour (juce::TextButton::buttonOnColourId, varnik::theme::roles::accentHover());
        button.setColour (juce::TextButton::textColourOffId, text);
        button.setColour (juce::TextButton::textColourOnId, text);
    }

    // Both branches write the same four ids, so switching styles leaves no colour of the previous
    // one behind.
    void styleHelpButton (juce::Button& button, bool updateAvailable)
    {
        if (updateAvailable)
            stylePrimaryButton (button);
        else
            styleRaisedButton (button);
    }

    // The colour is written as six hex digits without alpha: opaque red becomes #FF0000, and a
    // translucent red gives the same text.
    juce::String exportIconSvg (juce::Colour colour)
    {
        // A download arrow over a bar, with rounded ends.
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" width=\"24\" height=\"24\">"
               "<path fill=\"#" + colour.toDisplayString (false) + "\" d=\""
               "M11 3a1 1 0 0 1 2 0v11.3l3.3-3.3a1 1 0 0 1 1.4 1.4l-5 5a1 1 0 0 1-1.4 0l-5-5a1 1 0 0 1 1.4-1.4"
               "l3.3 3.3zM5 20h14a1 1 0 0 1 0 2H5a1 1 0 0 1 0-2z\"/></svg>";
    }

    void tintExportIcon (juce::DrawableButton* button, juce::Colour colour)
    {
        if (button == nullptr)
            return;

        const auto svg = juce::parseXML (exportIconSvg (varnik::theme::ink (colour, pal().surface0, 3.0f)));

        // On a parse failure the button keeps the images it already has.
        if (svg == nullptr)
            return;

        // The same glyph when disabled: the icon's own alpha dims it, and JUCE would otherwise
        // dim its stand-in for a disabled image a second time.
        if (auto drawable = juce::Drawable::createFromSVG (*svg))
            button->setImages (drawable.get(), nullptr, nullptr, drawable.get());
    }
}
