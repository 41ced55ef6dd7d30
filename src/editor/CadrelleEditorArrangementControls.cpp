/*
 * Carries arrangement edits from the controls to the processor and brings the controls back in
 * line. A committed knob value selects an id in its combo box, whose change is then handled by
 * applyOctaveChoice or applyVoicingChoice: these write the stored state, refresh the knobs and
 * store the section. Values copied back to the knobs are sent without notification, which keeps
 * knob and combo box from triggering each other in a loop. The output knob has no combo box in
 * this chain and sets its mode directly.
 */
#include "CadrelleEditor.h"

#include "look/EditorButtonStyling.h"
#include "kit/widgets/PopupMenuPlacement.h"

// The arrangement area: the voice tabs, the add switches, the Shimmer lanes, Legato and the
// five knobs with their combo boxes. Every knob is only the face of its combo box: the knob
// writes the combo box, and only the combo box's change writes the state. Each edit is stored
// into the selected section too, so that choosing another section and coming back finds it
// there, and each is a step of the song's history.

namespace
{
    using State = CadrelleProcessor::PersistentState;

    // JUCE reserves combo box id 0 for no selection, so octaves -4 to 4 are shifted to ids 1 to 9.
    constexpr int octaveIdOffset = 5;
    constexpr int smoothVoicing = 2;
    constexpr int voicingChoices = 7;

    // Gives the state field that belongs to a tab, so one edit can serve all three voices. A value
    // outside the enum yields null, which the caller checks.
    bool State::* legatoField (CadrelleEditor::ArrangementVoiceTab tab)
    {
        switch (tab)
        {
            case CadrelleEditor::ArrangementVoiceTab::bass:    return &State::bassLegato;
            case CadrelleEditor::ArrangementVoiceTab::body:    return &State::bodyLegato;
            case CadrelleEditor::ArrangementVoiceTab::shimmer: return &State::shimmerLegato;
        }

        return nullptr;
    }

    bool isEnabledWithParents (const juce::Component& component)
    {
        for (auto* c = &component; c != nullptr; c = c->getParentComponent())
            if (! c->isEnabled())
                return false;

        return true;
    }
}

void CadrelleEditor::selectArrangementVoiceTab (ArrangementVoiceTab tab)
{
    if (tab == selectedVoiceTab)
    {
        updateArrangementVoiceTabButtons();
        return;
    }

    // Set before the Legato sync below, which picks the voice, its colour and its flag from this
    // field.
    selectedVoiceTab = tab;
    processorRef.setSelectedArrangementVoiceTab ((int) tab);
    updateArrangementVoiceTabButtons();
    syncLegatoButtonFromState (processorRef.captureCurrentState());
    layoutChildren();
}

// The button shows one voice, but the roll's copies are compared for all three, so a change in a
// voice that is not selected still redraws the ties. An unchanged state causes no repaint.
void CadrelleEditor::syncLegatoButtonFromState (const SectionMode::SectionData& state)
{
    EditorButtonStyling::applyVoiceColouring (legatoButton, accentForArrangementVoice (selectedVoiceTab), outputPillLookAndFeel);

    const auto wanted = selectedVoiceTab == ArrangementVoiceTab::bass    ? state.bassLegato
                      : selectedVoiceTab == ArrangementVoiceTab::shimmer ? state.shimmerLegato
                                                                         : state.bodyLegato;

    if (legatoButton.getToggleState() != wanted)
        legatoButton.setToggleState (wanted, juce::dontSendNotification);

    // The roll draws its ties from its own copies.
    if (pianoRoll.bassLegato != state.bassLegato || pianoRoll.bodyLegato != state.bodyLegato || pianoRoll.shimmerLegato != state.shimmerLegato)
    {
        pianoRoll.bassLegato = state.bassLegato;
        pianoRoll.bodyLegato = state.bodyLegato;
        pianoRoll.shimmerLegato = state.shimmerLegato;
        pianoRoll.repaint();
    }
}

void CadrelleEditor::setLegatoEnabledForActiveVoice (bool enabled)
{
    const auto field = legatoField (selectedVoiceTab);

    if (field == nullptr)
        return;

    processorRef.editStoredState ([field, enabled] (State& state) { state.*field = enabled; });
    processorRef.syncHostParametersFromProcessorState (CadrelleProcessor::HostParameterSync::discrete);
}

void CadrelleEditor::updateBodyLayerButtons()
{
    auto withShimmer = false;
    processorRef.readStoredState ([&withShimmer] (const State& state) { withShimmer = state.arrangeBodyWithShimmer; });
    bodyWithShimmerButton.setToggleState (withShimmer, juce::dontSendNotification);
}

// Lane 0 sets neither flag, 1 the top note, 2 the color notes and 3 both. The top test picks the
// odd lanes, the color test those from 2 up.
void CadrelleEditor::applyShimmerLaneMode (int lane)
{
    // Two writes, each a state of its own that playback may compile.
    processorRef.editStoredState ([lane] (State& state) { state.arrangeShimmerTopNoteEnabled = lane % 2 == 1; });
    processorRef.editStoredState ([lane] (State& state) { state.arrangeShimmerColorNotesEnabled = lane >= 2; });
    updateShimmerControlsEnabledState();
    storeArrangementInSection();
}

// A follower stores nothing in its section and adds no history step. Otherwise the section is
// brought up to date first, so that the history step that follows can include the edit.
void CadrelleEditor::storeArrangementInSection()
{
    if (isFollower())
        return;

    syncToActiveSection();
    commitProgressionHistoryIfChanged();
}

ArrangementKnob* CadrelleEditor::arrangementKnobOf (juce::Slider* slider) noexcept
{
    for (auto* knob : { &bassOctaveKnob, &bodyOctaveKnob, &shimmerOctaveKnob, &bodyVoicingKnob, &shimmerVoicingKnob })
        if (slider == knob)
            return knob;

    return nullptr;
}

// The output knob applies each change at once, even during a drag. The five arrangement knobs wait
// while they are being dragged, whereas a change without a drag, such as one from the mouse wheel,
// is committed here straight away.
void CadrelleEditor::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &outputLayerKnob)
    {
        const auto value = juce::roundToInt (outputLayerKnob.getValue());
        // Positions 2 to 7 give modes 1 to 6, so 5 gives 4; position 1 and values outside that
        // range give all.
        setOutputLayerModeFromUi (value >= 2 && value <= 7 ? (CadrelleProcessor::OutputLayerMode) (value - 1) : CadrelleProcessor::OutputLayerMode::all);
        applyOutputLayerKnobColours();
        return;
    }

    auto* knob = arrangementKnobOf (slider);

    if (knob == nullptr)
        return;

    // A drag in progress moves the knob alone; its end commits the value once.
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.getComponentUnderMouse() == knob && source.isDragging())
            return;

    commitArrangementKnobValue (knob);
}

void CadrelleEditor::sliderDragEnded (juce::Slider* slider)
{
    commitArrangementKnobValue (slider);
}

// Turns a knob position into the id of its combo box. Octaves are shifted by 5, so -4 becomes 1
// and 2 becomes 7, while voicing positions already are ids. A knob that matches none of the five
// changes nothing. If the combo box already has the id, no notification is sent, so committing the
// same value twice makes one edit.
void CadrelleEditor::commitArrangementKnobValue (juce::Slider* knob)
{
    const auto value = juce::roundToInt (knob != nullptr ? knob->getValue() : 0.0);
    juce::ComboBox* combo = nullptr;
    int id = 0;

    if (knob == &bassOctaveKnob)           { combo = &bassOctaveCombo;     id = value + octaveIdOffset; }
    else if (knob == &bodyOctaveKnob)      { combo = &bodyOctaveCombo;     id = value + octaveIdOffset; }
    else if (knob == &shimmerOctaveKnob)   { combo = &shimmerOctaveCombo;  id = value + octaveIdOffset; }
    else if (knob == &bodyVoicingKnob)     { combo = &bodyVoicingCombo;    id = value; }
    else if (knob == &shimmerVoicingKnob)  { combo = &shimmerVoicingCombo; id = value; }

    if (combo != nullptr && combo->getSelectedId() != id)
        combo->setSelectedId (id, juce::sendNotificationAsync);
}

// The menu reuses the combo box's own ids, so the result can be selected without translation. Id 0
// is skipped because a popup menu returns 0 when it is dismissed.
juce::PopupMenu CadrelleEditor::makeArrangementKnobMenu (const juce::ComboBox& combo) const
{
    juce::PopupMenu menu;

    for (int index = 0; index < combo.getNumItems(); ++index)
        if (const auto id = combo.getItemId (index); id != 0)
            menu.addItem (id, combo.getItemText (index), true, id == combo.getSelectedId());

    return menu;
}

void CadrelleEditor::showArrangementKnobMenu (juce::Slider& knob, juce::ComboBox& combo)
{
    if (! isEnabledWithParents (knob) || ! isEnabledWithParents (combo))
        return;

    // The menu may outlive the window: both are checked before the choice is applied.
    juce::Component::SafePointer<CadrelleEditor> safeEditor (this);
    juce::Component::SafePointer<juce::ComboBox> safeCombo (&combo);
    varnik::PopupMenuPlacement::showWithinEditor (makeArrangementKnobMenu (combo), juce::PopupMenu::Options().withTargetComponent (&knob),
                                                  [safeEditor, safeCombo] (int chosen)
                                                  {
                                                      if (chosen > 0 && safeEditor != nullptr && safeCombo != nullptr)
                                                          safeEditor->chooseFromArrangementKnobMenu (*safeCombo, chosen);
                                                  });
}

// The selected id changes at once and only its notification is delayed, so the knobs can take the
// new position here, before the combo box's change has been handled.
void CadrelleEditor::chooseFromArrangementKnobMenu (juce::ComboBox& combo, int id)
{
    combo.setSelectedId (id, juce::sendNotificationAsync);
    syncArrangementKnobsFromComboBoxes();
}

void CadrelleEditor::syncArrangementKnobsFromComboBoxes()
{
    // The knob's range clamps an empty combo box (id 0) to its lower end.
    for (auto [knob, combo] : { std::pair { &bassOctaveKnob, &bassOctaveCombo }, std::pair { &bodyOctaveKnob, &bodyOctaveCombo },
                                std::pair { &shimmerOctaveKnob, &shimmerOctaveCombo } })
        knob->setValue (combo->getSelectedId() - octaveIdOffset, juce::dontSendNotification);

    for (auto [knob, combo] : { std::pair { &bodyVoicingKnob, &bodyVoicingCombo }, std::pair { &shimmerVoicingKnob, &shimmerVoicingCombo } })
        knob->setValue (combo->getSelectedId(), juce::dontSendNotification);
}

void CadrelleEditor::applyVoicingChoice (juce::ComboBox& combo)
{
    const auto id = combo.getSelectedId();
    // Id 3 is stored as voicing 2. An empty combo box has id 0, which gives -1, fails the check
    // and is stored as Smooth.
    const auto voicing = juce::isPositiveAndBelow (id - 1, voicingChoices) ? id - 1 : smoothVoicing;
    const auto body = &combo == &bodyVoicingCombo;

    // A Body choice writes inversionType and bodyVoicing in one edit, so the two change together.
    processorRef.editStoredState ([voicing, body] (State& state)
    {
        if (body)
            state.inversionType = state.bodyVoicing = voicing;
        else
            state.shimmerVoicing = voicing;
    });

    processorRef.syncHostParametersFromProcessorState (CadrelleProcessor::HostParameterSync::discrete);
    syncArrangementKnobsFromComboBoxes();
    storeArrangementInSection();

    if (chordEditDraftActive)
        rerenderChordEditDraft();
}

void CadrelleEditor::applyOctaveChoice (juce::ComboBox& combo)
{
    const auto id = combo.getSelectedId();

    // An empty combo box names no octave: writing one would play an octave the knob cannot show.
    if (id == 0)
        return;

    // Undoes the shift of the ids: 5 is octave 0 and 9 is octave 4.
    const auto octave = juce::jlimit (0, 10, id) - octaveIdOffset;
    // Any combo box other than Bass and Body is taken as Shimmer, so only the three octave boxes
    // may be passed in.
    const auto field = &combo == &bassOctaveCombo ? &State::bassOctave : &combo == &bodyOctaveCombo ? &State::bodyOctave : &State::shimmerOctave;

    processorRef.editStoredState ([field, octave] (State& state) { state.*field = octave; });
    syncArrangementKnobsFromComboBoxes();
    storeArrangementInSection();
}
