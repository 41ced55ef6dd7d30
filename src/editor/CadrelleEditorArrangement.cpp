/*
 * Sets up the arrangement and output controls and loads them with the processor's stored values.
 * The text helpers turn knob positions into words, and configureArrangementAndOutputs runs the
 * setup steps in a fixed order. Octaves, voicings, the voice tab and the output mode are brought
 * into range before they are shown. The arrangement knobs take their positions from the combo
 * boxes, which therefore have to be filled first.
 */
#include "CadrelleEditor.h"

#include "processor/CadrelleProcessor.h"

namespace
{
    // Counts from 0, as voicings are stored, so 2 is the third name in voicingText.
    constexpr int voicingSmooth = 2;
    constexpr int numVoicings = 7;

    // std::nearbyint follows the current rounding mode, by default nearest with ties to even: 2.5
    // gives 2 and 3.5 gives 4.
    int roundHalfToEven (double value)
    {
        return (int) std::nearbyint (value);
    }

    juce::String octaveText (double value)
    {
        const auto v = roundHalfToEven (value);
        return v > 0 ? "+" + juce::String (v) : juce::String (v);
    }

    // Knob positions count from 1 and the table from 0, so 3 reads names[2], "Smooth". Position 0
    // or 8 fails the range check and reads "Smooth" as well, so the table is not read outside its
    // bounds.
    juce::String voicingText (double value)
    {
        static const char* const names[] { "None", "1st Inv", "Smooth", "Guitar", "Piano", "Bass", "Jazz" };
        const auto v = roundHalfToEven (value);
        return juce::isPositiveAndBelow (v - 1, numVoicings) ? names[v - 1] : "Smooth";
    }

    // Works like voicingText, with "All" for positions outside 1 to 7. The order of the names has
    // to match sliderValueChanged, which turns position n into output mode n - 1: position 5 reads
    // "Bass+Body" and selects mode 4.
    juce::String outputText (double value)
    {
        static const char* const names[] { "All", "Bass", "Body", "Shimmer", "Bass+Body", "Bass+Shimmer", "Body+Shimmer" };
        const auto v = roundHalfToEven (value);
        return juce::isPositiveAndBelow (v - 1, numVoicings) ? names[v - 1] : "All";
    }

    // Playback treats a stored voicing outside the list as Smooth, so the window shows it so.
    int shownVoicing (int storedVoicing)
    {
        return juce::isPositiveAndBelow (storedVoicing, numVoicings) ? storedVoicing : voicingSmooth;
    }
}

// configureVoiceTabs has to run before configureOctavesAndVoicings, because the Legato button set
// up there takes its colour and state from selectedVoiceTab, which the tabs step restores.
void CadrelleEditor::configureArrangementAndOutputs()
{
    configureExportIcons();
    configureVoiceTabs();
    configureLayerSwitches();
    configureOctavesAndVoicings();
    configureOutputs();
}

void CadrelleEditor::configureExportIcons()
{
    bassExportButton = std::make_unique<juce::DrawableButton> ("Bass", juce::DrawableButton::ImageFitted);
    bodyExportButton = std::make_unique<juce::DrawableButton> ("Body", juce::DrawableButton::ImageFitted);
    shimmerExportButton = std::make_unique<juce::DrawableButton> ("Shimmer", juce::DrawableButton::ImageFitted);

    for (auto* icon : { bassExportButton.get(), bodyExportButton.get(), shimmerExportButton.get() })
    {
        show (*icon);
        // Mouse events on an icon also go to the editor, so a drag that starts there reaches the
        // editor's own handlers; false leaves out events of nested children.
        icon->addMouseListener (this, false);
        icon->setMouseCursor (juce::MouseCursor::DraggingHandCursor);
        icon->setEdgeIndent (2);
    }
}

void CadrelleEditor::configureVoiceTabs()
{
    configureTextButton (allTabButton, "All", "Use the full Channel 1 output.", ButtonClick::presses);
    configureTextButton (bassTabButton, "Bass", "Show Bass arrangement controls.", ButtonClick::presses);
    configureTextButton (bodyTabButton, "Body", "Show Body arrangement controls.", ButtonClick::presses);
    configureTextButton (shimmerTabButton, "Shimmer", "Show Shimmer arrangement controls.", ButtonClick::presses);

    for (auto* tab : { &bassTabButton, &bodyTabButton, &shimmerTabButton })
        tab->setLookAndFeel (&roleTabLookAndFeel);

    // Joined edges make the three tabs one vertical block: Shimmer on top, Body in the middle,
    // Bass at the bottom. A change to their order in the layout needs these edges changed too.
    shimmerTabButton.setConnectedEdges (juce::Button::ConnectedOnBottom);
    bodyTabButton.setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    bassTabButton.setConnectedEdges (juce::Button::ConnectedOnTop);

    // A stored tab other than 0, 1 or 2, such as -1 or 3, opens the Body tab, so only a number
    // that passed the check is cast.
    const auto storedTab = processorRef.copyPersistentState().selectedArrangementVoiceTab;
    selectedVoiceTab = juce::isPositiveAndBelow (storedTab, 3) ? (ArrangementVoiceTab) storedTab : ArrangementVoiceTab::body;
    updateArrangementVoiceTabButtons();
}

// The add switches get their stored values with dontSendNotification, so that opening the window
// does not look like an edit by the user.
void CadrelleEditor::configureLayerSwitches()
{
    const auto state = processorRef.copyPersistentState();

    configureLabel (bassHeaderLabel, "Bass");
    configureTextButton (bassAddOctaveButton, "+Oct", "Bass: Add a lower octave for extra weight.", ButtonClick::toggles);
    bassAddOctaveButton.setToggleState (state.arrangeBassAddOctave, juce::dontSendNotification);
    configureTextButton (bassAddFifthButton, "+5th", "Bass: Add the fifth for power-chord or cinematic weight.", ButtonClick::toggles);
    bassAddFifthButton.setToggleState (state.arrangeBassAddFifth, juce::dontSendNotification);
    for (auto* button : { &bassAddOctaveButton, &bassAddFifthButton })
        button->setLookAndFeel (&outputPillLookAndFeel);

    configureLabel (bodyHeaderLabel, "Body");
    configureTextButton (bodyAddRootButton, "Root", "Body: Include the root in the chord layer.", ButtonClick::toggles);
    bodyAddRootButton.setToggleState (state.arrangeBodyAddRoot, juce::dontSendNotification);
    configureTextButton (bodyAddFifthButton, "5th", "Body: Include the fifth in the chord layer.", ButtonClick::toggles);
    bodyAddFifthButton.setToggleState (state.arrangeBodyAddFifth, juce::dontSendNotification);
    configureTextButton (bodyWithShimmerButton, "Shimmer", "Body: Include written Shimmer color tones.", ButtonClick::toggles);
    for (auto* button : { &bodyAddRootButton, &bodyAddFifthButton, &bodyWithShimmerButton })
        button->setLookAndFeel (&outputPillLookAndFeel);
    bodyWithShimmerButton.setToggleState (state.arrangeBodyWithShimmer, juce::dontSendNotification);

    configureLabel (shimmerHeaderLabel, "Shimmer");
    configureTextButton (shimmerLaneOffButton, "Off", "No separate Shimmer lane.", ButtonClick::presses);
    configureTextButton (shimmerLaneTopButton, "Top", "One high note from the voicing.", ButtonClick::presses);
    configureTextButton (shimmerLaneColorButton, "Color", "Written 7ths, 9ths, 11ths, 13ths, #11s, etc.", ButtonClick::presses);
    configureTextButton (shimmerLaneHaloButton, "Halo", "Color notes plus an extra shimmer chord anchor.", ButtonClick::presses);
    shimmerLaneOffButton.setConnectedEdges (juce::Button::ConnectedOnRight);
    shimmerLaneTopButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    shimmerLaneColorButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    shimmerLaneHaloButton.setConnectedEdges (juce::Button::ConnectedOnLeft);
    for (auto* button : { &shimmerLaneOffButton, &shimmerLaneTopButton, &shimmerLaneColorButton, &shimmerLaneHaloButton })
        button->setLookAndFeel (&outputPillLookAndFeel);
}

void CadrelleEditor::configureOctavesAndVoicings()
{
    const auto state = processorRef.copyPersistentState();
    // Keeps a stored octave within the knobs' range, so 6 is shown as 4 and -9 as -4. Only the
    // shown value is limited; the stored state is not written here.
    const auto clampOctave = [] (int octave) { return juce::jlimit (-4, 4, octave); };

    configureOctaveChoice (bassOctaveLabel, bassOctaveCombo, "Bass Octave:", clampOctave (state.bassOctave));
    configureOctaveChoice (bodyOctaveLabel, bodyOctaveCombo, "Body Octave:", clampOctave (state.bodyOctave));
    configureOctaveChoice (shimmerOctaveLabel, shimmerOctaveCombo, "Shimmer Octave:", clampOctave (state.shimmerOctave));

    configureKnob (bassOctaveKnob, "Drag to set Bass octave", -4.0, 4.0, octaveText);
    configureKnob (bodyOctaveKnob, "Drag to set Body octave", -4.0, 4.0, octaveText);
    configureKnob (shimmerOctaveKnob, "Drag to set Shimmer octave", -4.0, 4.0, octaveText);
    updateShimmerControlsEnabledState();

    show (legatoButton);
    legatoButton.setButtonText ("Legato");
    legatoButton.setTooltip ("Tie common notes for the selected voice");
    legatoButton.setClickingTogglesState (true);
    legatoButton.setLookAndFeel (&outputPillLookAndFeel);
    syncLegatoButtonFromState (processorRef.captureCurrentState());
    legatoButton.addListener (this);
    legatoButton.addMouseListener (this, false);

    configureVoicingChoice (bodyVoicingLabel, bodyVoicingCombo, "Body:", shownVoicing (state.bodyVoicing));
    configureVoicingChoice (shimmerVoicingLabel, shimmerVoicingCombo, "Shimmer:", shownVoicing (state.shimmerVoicing));
    // Runs from 1 to 7, the combo box ids, not the stored 0 to 6: stored voicing 2 sits at
    // position 3.
    configureKnob (bodyVoicingKnob, "Drag to set Body voicing", 1.0, 7.0, voicingText);
    configureKnob (shimmerVoicingKnob, "Drag to set Shimmer voicing", 1.0, 7.0, voicingText);

    // Runs last because it needs both halves ready: the combo boxes hold the chosen ids, and the
    // knobs have the ranges that their values are clamped to.
    syncArrangementKnobsFromComboBoxes();
}

void CadrelleEditor::configureOutputs()
{
    styleLabel (channelOneLabel, "Ch 1", 12.0f, juce::Font::bold, juce::Justification::centredLeft);
    styleLabel (outputsLabel, "Outputs", 12.0f, juce::Font::bold, juce::Justification::centredLeft);
    styleLabel (outputHintLabel, {}, 10.5f, juce::Font::bold, juce::Justification::centredRight);
    outputHintLabel.setInterceptsMouseClicks (false, false);

    configureOutputPill (outputAllPill, "All");
    configureOutputPill (outputBassPill, "Bass");
    configureOutputPill (outputBodyPill, "Body");
    configureOutputPill (outputShimmerPill, "Shimmer");
    outputAllPill.setConnectedEdges (juce::Button::ConnectedOnRight);
    outputBassPill.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    outputBodyPill.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    outputShimmerPill.setConnectedEdges (juce::Button::ConnectedOnLeft);

    configureKnob (outputLayerKnob, "Drag to set Channel 1 output", 1.0, 7.0, outputText);
    styleLabel (outputLayerKnobLabel, {}, 12.0f, juce::Font::bold, juce::Justification::centred);

    // The mode is read once into a local, so the value checked is the value cast, even if another
    // thread changes the atomic in between. A value outside the known modes becomes 0.
    const auto mode = processorRef.activeOutputLayerMode.load();
    syncOutputLayerButtons ((CadrelleProcessor::OutputLayerMode) (juce::isPositiveAndBelow (mode, CadrelleProcessor::numOutputLayerModes) ? mode : 0),
                            OutputLayerSync::buttonsOnly);
}
