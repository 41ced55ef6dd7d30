#include "CadrelleEditor.h"

#include "editor/look/EditorButtonStyling.h"
#include "state/SongScale.h"

// Where each of the window's own controls leads: clicks, combo choices, knob moves and the
// progression field write their part of the processor's state, then the controls are brought
// back in step with what the state now holds and changed host parameters are pushed.

namespace
{
    using Mode = CadrelleProcessor::OutputLayerMode;
    using State = CadrelleProcessor::PersistentState;

    constexpr int bassLayer = 1, bodyLayer = 2, shimmerLayer = 4;

    int layersOf (Mode mode)
    {
        switch (mode)
        {
            case Mode::bass:        return bassLayer;
            case Mode::body:        return bodyLayer;
            case Mode::shimmer:     return shimmerLayer;
            case Mode::bassBody:    return bassLayer | bodyLayer;
            case Mode::bassShimmer: return bassLayer | shimmerLayer;
            case Mode::bodyShimmer: return bodyLayer | shimmerLayer;
            case Mode::all:         break;
        }

        return bassLayer | bodyLayer | shimmerLayer;
    }

    Mode modeOf (int layers)
    {
        switch (layers)
        {
            case bassLayer:                return Mode::bass;
            case bodyLayer:                return Mode::body;
            case shimmerLayer:             return Mode::shimmer;
            case bassLayer | bodyLayer:    return Mode::bassBody;
            case bassLayer | shimmerLayer: return Mode::bassShimmer;
            case bodyLayer | shimmerLayer: return Mode::bodyShimmer;
            default:                       return Mode::all; // none or all three
        }
    }

    bool State::* legatoField (int voiceTab)
    {
        return voiceTab == 0 ? &State::bassLegato : voiceTab == 2 ? &State::shimmerLegato : &State::bodyLegato;
    }
}

void CadrelleEditor::buttonClicked (juce::Button* button)
{
    const auto on = button->getToggleState();

    if (button == &bassAddOctaveButton)        processorRef.setArrangeBassAddOctave (on);
    else if (button == &bassAddFifthButton)    processorRef.setArrangeBassAddFifth (on);
    else if (button == &bodyAddRootButton)     processorRef.setArrangeBodyAddRoot (on);
    else if (button == &bodyAddFifthButton)    processorRef.setArrangeBodyAddFifth (on);
    else if (button == &bodyWithShimmerButton) processorRef.setArrangeBodyWithShimmer (on);
    else if (button == &shimmerLaneOffButton)   applyShimmerLaneMode (0);
    else if (button == &shimmerLaneTopButton)   applyShimmerLaneMode (1);
    else if (button == &shimmerLaneColorButton) applyShimmerLaneMode (2);
    else if (button == &shimmerLaneHaloButton)  applyShimmerLaneMode (3);
    else if (button == &bassTabButton)    selectArrangementVoiceTab (ArrangementVoiceTab::bass);
    else if (button == &bodyTabButton)    selectArrangementVoiceTab (ArrangementVoiceTab::body);
    else if (button == &shimmerTabButton) selectArrangementVoiceTab (ArrangementVoiceTab::shimmer);
    else if (button == &allTabButton || button == &outputAllPill) setOutputLayerModeFromUi (Mode::all);
    else if (button == &outputBassPill)    toggleOutputLayerModeFromUi (Mode::bass);
    else if (button == &outputBodyPill)    toggleOutputLayerModeFromUi (Mode::body);
    else if (button == &outputShimmerPill) toggleOutputLayerModeFromUi (Mode::shimmer);
    else if (button == &syncOffButton)      applySyncModeFromUi (InstanceSync::Mode::off);
    else if (button == &syncLeaderButton)   applySyncModeFromUi (InstanceSync::Mode::leader);
    else if (button == &syncFollowerButton) applySyncModeFromUi (InstanceSync::Mode::follower);
    else if (button == &helpButton)
    {
        auto& updates = processorRef.getUpdateChecker();
        const auto available = updates.isUpdateAvailable();
        helpPanel.setUpdateNotice (available ? updates.getLatestVersion() : juce::String(), available ? updates.getDownloadUrl() : juce::String());
        helpPanel.setVisible (true);
        layoutChildren();
        return;
    }
    else if (button == &projectsButton)      { confirmAbandonChordProgressionEditorThen ([this] { openProjectLibrary(); }); return; }
    else if (button == &chordJsonButton)     { confirmAbandonChordProgressionEditorThen ([this] { openOverlay (*chordJsonOverlay); }); return; }
    else if (button == &moodGeneratorButton)
    {
        confirmAbandonChordProgressionEditorThen ([this]
        {
            processorRef.setMoodGeneratorVisible (true);
            openOverlay (moodGenerator);
        });
        return;
    }
    else if (button == &progressionPanelCloseButton)
    {
        // A follower's text comes from its leader; closing must not send it back.
        if (! isFollower())
            submitProgression();

        progressionPanel.setVisible (false);
        layoutChildren();
        return;
    }
    else if (button == &legatoButton)
    {
        // Only the voice's working value: the section keeps its own until it is stored.
        const auto field = legatoField ((int) selectedVoiceTab);
        processorRef.editStoredState ([field, on] (State& state) { state.*field = on; });
        processorRef.syncHostParametersFromProcessorState (CadrelleProcessor::HostParameterSync::discrete);
    }
    else
    {
        return;
    }

    mirrorArrangementControls();

    // An arrangement edit belongs to the section being edited, so that choosing another section
    // and coming back finds it there, and it is a step the user can undo. Legato stays with the
    // working state.
    const auto editsSection = button == &bassAddOctaveButton || button == &bassAddFifthButton || button == &bodyAddRootButton
                           || button == &bodyAddFifthButton || button == &bodyWithShimmerButton
                           || button == &shimmerLaneOffButton || button == &shimmerLaneTopButton
                           || button == &shimmerLaneColorButton || button == &shimmerLaneHaloButton;

    if (editsSection && ! isFollower())
    {
        syncToActiveSection();
        commitProgressionHistoryIfChanged();
    }
}

void CadrelleEditor::comboBoxChanged (juce::ComboBox* combo)
{
    const auto id = combo->getSelectedId();

    if (id <= 0)
        return;

    if (combo == &bodyVoicingCombo)
        processorRef.editStoredState ([id] (State& state) { state.bodyVoicing = state.inversionType = id - 1; });
    else if (combo == &shimmerVoicingCombo)
        processorRef.editStoredState ([id] (State& state) { state.shimmerVoicing = id - 1; });
    else if (combo == &bassOctaveCombo)
        processorRef.editStoredState ([id] (State& state) { state.bassOctave = id - 5; });
    else if (combo == &bodyOctaveCombo)
        processorRef.editStoredState ([id] (State& state) { state.bodyOctave = id - 5; });
    else if (combo == &shimmerOctaveCombo)
        processorRef.editStoredState ([id] (State& state) { state.shimmerOctave = id - 5; });
    else if (combo == &keyCombo || combo == &scaleCombo)
    {
        // The other half comes from the song: its combo may not show the song's value yet.
        const auto song = processorRef.copyPersistentState();
        const auto keyChosen = combo == &keyCombo;
        applySongKeyAndScale (keyChosen ? keyCombo.getText() : song.songRootKey,
                              keyChosen ? song.songScaleName : scaleCombo.getText());
    }
    else
        return;

    processorRef.syncHostParametersFromProcessorState (CadrelleProcessor::HostParameterSync::discrete);
    mirrorArrangementControls();

    if (chordEditDraftActive)
        rerenderChordEditDraft();

    if (combo != &keyCombo && combo != &scaleCombo && ! isFollower())
    {
        syncToActiveSection();
        commitProgressionHistoryIfChanged();
    }
}

void CadrelleEditor::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &outputLayerKnob)
    {
        const auto value = juce::roundToInt (outputLayerKnob.getValue());
        setOutputLayerModeFromUi (value >= 2 && value <= 7 ? (Mode) (value - 1) : Mode::all);
        mirrorArrangementControls();
        return;
    }

    commitArrangementKnobValue (*slider);
}

void CadrelleEditor::sliderDragEnded (juce::Slider* slider)
{
    if (slider != &outputLayerKnob)
        commitArrangementKnobValue (*slider);
}

void CadrelleEditor::commitArrangementKnobValue (juce::Slider& knob)
{
    const auto value = juce::roundToInt (knob.getValue());
    juce::ComboBox* combo = nullptr;
    int id = 0;

    if (&knob == &bassOctaveKnob)           { combo = &bassOctaveCombo;    id = value + 5; }
    else if (&knob == &bodyOctaveKnob)      { combo = &bodyOctaveCombo;    id = value + 5; }
    else if (&knob == &shimmerOctaveKnob)   { combo = &shimmerOctaveCombo; id = value + 5; }
    else if (&knob == &bodyVoicingKnob)     { combo = &bodyVoicingCombo;    id = value; }
    else if (&knob == &shimmerVoicingKnob)  { combo = &shimmerVoicingCombo; id = value; }

    // A knob step without an item (an unnamed voicing) keeps the last choice.
    if (combo != nullptr && combo->indexOfItemId (id) >= 0 && combo->getSelectedId() != id)
        combo->setSelectedId (id, juce::sendNotificationSync);
}

void CadrelleEditor::openOverlay (juce::Component& overlay)
{
    overlay.setVisible (true);
    layoutChildren();
}

void CadrelleEditor::applyShimmerLaneMode (int lane)
{
    processorRef.editStoredState ([lane] (State& state)
    {
        state.arrangeShimmerTopNoteEnabled = lane % 2 == 1;
        state.arrangeShimmerColorNotesEnabled = lane >= 2;
    });
}

void CadrelleEditor::selectArrangementVoiceTab (ArrangementVoiceTab tab)
{
    selectedVoiceTab = tab;
    processorRef.editStoredState ([tab] (State& state) { state.selectedArrangementVoiceTab = (int) tab; });
    updateArrangementVoiceTabButtons();
    EditorButtonStyling::applyVoiceColouring (legatoButton, accentForArrangementVoice (tab), outputPillLookAndFeel);
    layoutChildren();
}

void CadrelleEditor::setOutputLayerModeFromUi (Mode mode)
{
    processorRef.setOutputLayerMode (mode);
}

void CadrelleEditor::toggleOutputLayerModeFromUi (Mode layer)
{
    const auto current = (Mode) processorRef.copyPersistentState().outputLayerMode;
    const auto layers = current == Mode::all ? layersOf (layer) : layersOf (current) ^ layersOf (layer);
    auto mode = modeOf (layers);

    if ((layersOf (mode) & shimmerLayer) != 0 && ! currentProgressionHasShimmerOutput())
        mode = Mode::all;

    setOutputLayerModeFromUi (mode);
}

void CadrelleEditor::applySyncModeFromUi (InstanceSync::Mode mode)
{
    processorRef.setSyncMode (mode);
}

void CadrelleEditor::applySongKeyAndScale (const juce::String& key, const juce::String& scale)
{
    processorRef.editStoredState ([&key, &scale] (State& state)
    {
        state.songRootKey = key;
        state.songScaleName = scale;

        if (! state.currentOwnScale)
        {
            state.currentRootKey = key;
            state.currentScaleName = scale;
        }

        SectionMode::applySongScale (state.sections, key, scale);
    });

    commitProgressionHistoryIfChanged();
}

void CadrelleEditor::mirrorArrangementControls()
{
    const auto state = processorRef.copyPersistentState();
    const auto lane = (state.arrangeShimmerTopNoteEnabled ? 1 : 0) + (state.arrangeShimmerColorNotesEnabled ? 2 : 0);
    const auto set = [] (juce::Button& button, bool on) { button.setToggleState (on, juce::dontSendNotification); };

    set (bassAddOctaveButton, state.arrangeBassAddOctave);
    set (bassAddFifthButton, state.arrangeBassAddFifth);
    set (bodyAddRootButton, state.arrangeBodyAddRoot);
    set (bodyAddFifthButton, state.arrangeBodyAddFifth);
    set (bodyWithShimmerButton, state.arrangeBodyWithShimmer);
    set (shimmerLaneOffButton, lane == 0);
    set (shimmerLaneTopButton, lane == 1);
    set (shimmerLaneColorButton, lane == 2);
    set (shimmerLaneHaloButton, lane == 3);
    set (autoAdvanceButton, state.sectionPlaybackMode == SectionMode::SectionPlaybackMode::advanceSections);

    const auto choose = [] (juce::ComboBox& combo, int id)
    {
        if (combo.indexOfItemId (id) >= 0)
            combo.setSelectedId (id, juce::dontSendNotification);
    };

    choose (bassOctaveCombo, state.bassOctave + 5);
    choose (bodyOctaveCombo, state.bodyOctave + 5);
    choose (shimmerOctaveCombo, state.shimmerOctave + 5);
    choose (bodyVoicingCombo, state.bodyVoicing + 1);
    choose (shimmerVoicingCombo, state.shimmerVoicing + 1);
    syncArrangementKnobsFromComboBoxes();

    legatoButton.setToggleState (state.*legatoField ((int) selectedVoiceTab), juce::dontSendNotification);
    syncOutputLayerButtons ((Mode) state.outputLayerMode, false);
    applyOutputLayerKnobColours();
    updateSyncModeButtons (processorRef.getSyncMode());
}
