/*
 * Copies colours from the current palette into the window's components, which keep their own
 * values and so need a new pass after each theme change. applyThemeColours is the full pass. The
 * smaller methods it calls recolour parts that also depend on other state, such as the sync mode,
 * the output layer mode or an available update, and can run on their own when that state changes.
 * Bass and body take their accents from CadrelleUiColours, shimmer uses the palette's mauve, and
 * whatever stands for all voices uses lavenderRole.
 */
#include "CadrelleEditor.h"

#include "look/CadrelleUiColours.h"
#include "look/EditorButtonStyling.h"
#include "kit/theme/StandardColours.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

// The window's colours: every child is recoloured from the current palette and the colour
// roles, at start-up and on every theme change.

namespace
{
    const varnik::theme::Palette& pal() { return varnik::theme::palette(); }

    // The All tab, the All pill, the export-all icon and the output layer knob in its all mode
    // share this accent, so a change here moves them together.
    juce::Colour lavenderRole() { return pal()[varnik::theme::familySlot (varnik::theme::Slot::lavender)]; }

    // Sets the neutral outline along with the accent, so a knob that goes through here needs no
    // separate call for its track after a theme change.
    void colourKnobAccent (juce::Slider& knob, juce::Colour accent)
    {
        knob.setColour (juce::Slider::rotarySliderFillColourId, accent);
        knob.setColour (juce::Slider::thumbColourId, accent);
        knob.setColour (juce::Slider::rotarySliderOutlineColourId, pal().surface2);
    }
}

void CadrelleEditor::applyThemeColours()
{
    const auto& p = pal();
    const auto bass = CadrelleUiColours::colorVoiceBass();
    const auto body = CadrelleUiColours::colorVoiceBody();

    // The look-and-feels come first because the progression editor's text colour is read back from
    // customLookAndFeel further down; in the other order it would still be the old theme's.
    customLookAndFeel.applyPalette();
    varnik::theme::applyStandardColours (roleTabLookAndFeel);
    varnik::theme::applyStandardColours (outputPillLookAndFeel);

    for (auto* label : { &bassHeaderLabel, &bodyHeaderLabel, &shimmerHeaderLabel, &bassOctaveLabel, &bodyOctaveLabel,
                         &shimmerOctaveLabel, &bodyVoicingLabel, &shimmerVoicingLabel, &channelOneLabel, &outputsLabel,
                         &outputHintLabel, &pianoRollTitleLabel, &pianoRollHintLabel, &statusDetailLabel, &musicLabel,
                         &keyCaptionLabel, &scaleCaptionLabel, &bpmCaptionLabel, &syncCaptionLabel, &sectionsLabel,
                         &sectionNameLabel, &playbackSummaryLabel })
        label->setColour (juce::Label::textColourId, p.subtext1);

    bpmContextLabel.setColour (juce::Label::textColourId, p.text);
    statusLabel.setColour (juce::Label::textColourId, p.subtext0);
    lastPollKeyValid = false; // the next tick colours the status line from the new theme

    for (auto* combo : { &bassOctaveCombo, &bodyOctaveCombo, &shimmerOctaveCombo, &bodyVoicingCombo, &shimmerVoicingCombo,
                         &keyCombo, &scaleCombo })
    {
        combo->setColour (juce::ComboBox::backgroundColourId, p.surface0);
        combo->setColour (juce::ComboBox::outlineColourId, p.overlay2);
        combo->setColour (juce::ComboBox::textColourId, p.text);
        // The cast selects the overload that takes 0 to 255: 0xd9 is 217, about 85 percent opaque.
        // A plain int would be ambiguous between that overload and the float one.
        combo->setColour (juce::ComboBox::arrowColourId, p.mauve.withAlpha ((juce::uint8) 0xd9));
    }

    for (auto* knob : { &bassOctaveKnob, &bodyOctaveKnob, &shimmerOctaveKnob, &bodyVoicingKnob, &shimmerVoicingKnob, &outputLayerKnob })
    {
        knob->setColour (juce::Slider::textBoxTextColourId, p.text);
        knob->setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
        knob->setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    }

    colourKnobAccent (bassOctaveKnob, bass);
    colourKnobAccent (bodyOctaveKnob, body);
    colourKnobAccent (bodyVoicingKnob, body);
    colourKnobAccent (shimmerOctaveKnob, p.mauve);
    colourKnobAccent (shimmerVoicingKnob, p.mauve);
    applyOutputLayerKnobColours();

    for (auto* toggle : { &bassAddOctaveButton, &bassAddFifthButton })
        EditorButtonStyling::applyVoiceColouring (*toggle, bass, outputPillLookAndFeel);
    for (auto* toggle : { &bodyAddRootButton, &bodyAddFifthButton, &bodyWithShimmerButton })
        EditorButtonStyling::applyVoiceColouring (*toggle, body, outputPillLookAndFeel);
    for (auto* toggle : { &shimmerLaneOffButton, &shimmerLaneTopButton, &shimmerLaneColorButton, &shimmerLaneHaloButton })
        EditorButtonStyling::applyVoiceColouring (*toggle, p.mauve, outputPillLookAndFeel);
    // This accent depends on the selected voice tab, and updateArrangementVoiceTabButtons does not
    // touch the legato button. A change of tab therefore has to repeat this call as well.
    EditorButtonStyling::applyVoiceColouring (legatoButton, accentForArrangementVoice (selectedVoiceTab), outputPillLookAndFeel);

    updateArrangementVoiceTabButtons();
    updateSyncModeButtons (processorRef.getSyncMode());

    // Moves the surface colour 16 percent of the way towards the voice colour: a channel of 50
    // against a voice channel of 150 becomes 66. The pill keeps the theme's background and gets
    // only a tint.
    const auto voicePillFill = [&p] (juce::Colour voice) { return p.surface0.interpolatedWith (voice, 0.16f); };
    const auto stylePill = [] (juce::TextButton& pill, juce::Colour fill, juce::Colour accent)
    {
        // The text colour is worked out from the fill, so the two must be passed on together
        // whenever a fill changes.
        EditorButtonStyling::styleOutputPill (pill, fill, accent, CadrelleUiColours::colorOutputSelectedText (fill));
    };

    stylePill (outputAllPill, CadrelleUiColours::colorOutputAllBg(), lavenderRole());
    stylePill (outputBassPill, voicePillFill (bass), bass);
    stylePill (outputBodyPill, voicePillFill (body), body);
    stylePill (outputShimmerPill, CadrelleUiColours::colorOutputShimmerBg(), p.mauve);

    showPlayingSectionButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    showPlayingSectionButton.setColour (juce::TextButton::textColourOffId, CadrelleUiColours::colorAccentText());

    for (auto* button : { &moodGeneratorButton, &chordJsonButton, &projectsButton })
        EditorButtonStyling::styleRaisedButton (*button);

    applyHelpButtonColours();

    // JUCE's LookAndFeel::findColour asserts when an id was never set, so the id is checked first
    // and black stands in.
    const auto fieldText = customLookAndFeel.isColourSpecified (juce::TextEditor::textColourId)
                             ? customLookAndFeel.findColour (juce::TextEditor::textColourId)
                             : juce::Colours::black;
    // Text already in a TextEditor keeps the colour it was inserted with, so the existing text is
    // recoloured explicitly. The second argument applies the colour to text typed later too.
    progressionEditor.applyColourToAllText (fieldText, true);

    EditorButtonStyling::tintExportIcon (bassExportButton.get(), bass);
    EditorButtonStyling::tintExportIcon (bodyExportButton.get(), body);
    EditorButtonStyling::tintExportIcon (shimmerExportButton.get(), p.mauve);
    EditorButtonStyling::tintExportIcon (allExportButton.get(), lavenderRole());

    chordEditPopover.applyThemeColours();
    confirmationDialog.applyThemeColours();
    sectionRenameDialog.applyThemeColours();
    sectionScalePopover.applyThemeColours();
    moodGenerator.applyThemeColours();
    // The overlay is held by pointer and may not exist at the time of a theme change.
    if (chordJsonOverlay != nullptr)
        chordJsonOverlay->applyThemeColours();
    projectLibrary.applyThemeColours();

    // The kit's header buttons dress like "Projects", which sits beside them.
    if (editorScaling != nullptr)
    {
        // Only colours set explicitly on projectsButton are copied, so styleRaisedButton must have
        // run on it before this. editorScaling then serves as the source for the other kit
        // buttons, which makes the order a chain.
        projectsButton.copyAllExplicitColoursTo (*editorScaling);

        // The casts give the braced list a single element type; each pointer may be null and is
        // tested in the loop.
        for (juce::Component* kitButton : { static_cast<juce::Component*> (openGLRendering.get()),
                                            static_cast<juce::Component*> (themeMenu.get()),
                                            static_cast<juce::Component*> (displayMenu.get()) })
            if (kitButton != nullptr)
                editorScaling->copyAllExplicitColoursTo (*kitButton);
    }

    repaint();
}

// The style depends on the update checker as well as the theme, so a new answer from the checker
// needs this call even if the palette is unchanged.
void CadrelleEditor::applyHelpButtonColours()
{
    EditorButtonStyling::styleHelpButton (helpButton, processorRef.getUpdateChecker().isUpdateAvailable());
}

// Shimmer breaks out to the shared return, which also gives a colour for a value outside the
// listed cases.
juce::Colour CadrelleEditor::accentForArrangementVoice (ArrangementVoiceTab tab) const
{
    switch (tab)
    {
        case ArrangementVoiceTab::bass:    return CadrelleUiColours::colorVoiceBass();
        case ArrangementVoiceTab::body:    return CadrelleUiColours::colorVoiceBody();
        case ArrangementVoiceTab::shimmer: break;
    }

    return pal().mauve;
}

// The toggle states are derived from selectedVoiceTab, so it has to be set before this is called.
void CadrelleEditor::updateArrangementVoiceTabButtons()
{
    EditorButtonStyling::styleVoiceTab (allTabButton, lavenderRole());
    EditorButtonStyling::styleVoiceTab (bassTabButton, CadrelleUiColours::colorVoiceBass());
    EditorButtonStyling::styleVoiceTab (bodyTabButton, CadrelleUiColours::colorVoiceBody());
    EditorButtonStyling::styleVoiceTab (shimmerTabButton, pal().mauve);

    bassTabButton.setToggleState (selectedVoiceTab == ArrangementVoiceTab::bass, juce::dontSendNotification);
    bodyTabButton.setToggleState (selectedVoiceTab == ArrangementVoiceTab::body, juce::dontSendNotification);
    shimmerTabButton.setToggleState (selectedVoiceTab == ArrangementVoiceTab::shimmer, juce::dontSendNotification);
}

// Has to run again whenever the output layer mode changes, since the accent shows which voices are
// included. A pair of voices gets an even mix: channels of 200 and 100 give 150.
void CadrelleEditor::applyOutputLayerKnobColours()
{
    using Mode = CadrelleProcessor::OutputLayerMode;
    const auto bass = CadrelleUiColours::colorVoiceBass();
    const auto body = CadrelleUiColours::colorVoiceBody();
    const auto shimmer = pal().mauve;
    juce::Colour accent;

    switch (currentOutputLayerMode())
    {
        case Mode::bass:        accent = bass; break;
        case Mode::body:        accent = body; break;
        case Mode::shimmer:     accent = shimmer; break;
        case Mode::bassBody:    accent = bass.interpolatedWith (body, 0.5f); break;
        case Mode::bassShimmer: accent = bass.interpolatedWith (shimmer, 0.5f); break;
        case Mode::bodyShimmer: accent = body.interpolatedWith (shimmer, 0.5f); break;
        // Sharing the branch with default means accent is set on every path; a default-constructed
        // juce::Colour is fully transparent.
        case Mode::all:
        default:                accent = lavenderRole(); break;
    }

    colourKnobAccent (outputLayerKnob, accent);
}
