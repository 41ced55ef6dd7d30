#include "CadrelleEditor.h"

#include "editor/look/CadrelleUiColours.h"

#include "kit/theme/ThemeState.h"

#include <algorithm>

// The window's responses to the user that later parts of it fill in: the arrangement and
// output controls and the sync mode's lock on the editing controls.

juce::String recommendedBpmContextText (const juce::String& bpm)
{
    return bpm.trim();
}

void CadrelleEditor::updateSharedEditingControlsForSyncMode()
{
    const auto follower = isFollower();

    // A follower's timeline shows its leader's song: no hover, no clicks, dimmed.
    if (progressionStrip.editingEnabled == follower)
    {
        progressionStrip.editingEnabled = ! follower;

        if (follower)
            progressionStrip.hoveredChordIndex = progressionStrip.selectedChordIndex = -1;
    }

    progressionStrip.repaint();

    if (pianoRoll.editingEnabled == follower)
    {
        pianoRoll.editingEnabled = ! follower;

        if (follower)
        {
            if (pianoRoll.addChordColumnHovered)
            {
                pianoRoll.addChordColumnHovered = false;

                if (pianoRoll.onAddChordHoverChanged != nullptr)
                    pianoRoll.onAddChordHoverChanged (false);
            }

            pianoRoll.hoveredChordIndex = pianoRoll.selectedChordIndex = -1;
        }

        pianoRoll.repaint();
    }

    for (auto* view : std::initializer_list<juce::Component*> { &progressionStrip, &sectionRow })
    {
        view->setInterceptsMouseClicks (! follower, ! follower);
        view->setAlpha (follower ? 0.55f : 1.0f);
    }
}
void CadrelleEditor::refreshUpdateStatus()
{
    applyHelpButtonColours();

    auto& updates = processorRef.getUpdateChecker();

    if (updates.isUpdateAvailable() && statusHoldHasPassed())
    {
        statusLabel.setText ("Update available: v" + updates.getLatestVersion(), juce::dontSendNotification);
        statusLabel.setColour (juce::Label::textColourId, CadrelleUiColours::colorAccentText());
    }
}

void CadrelleEditor::syncLegatoButtonFromState (const SectionMode::SectionData& section)
{
    const auto legato = selectedVoiceTab == ArrangementVoiceTab::bass   ? section.bassLegato
                      : selectedVoiceTab == ArrangementVoiceTab::shimmer ? section.shimmerLegato
                                                                         : section.bodyLegato;
    legatoButton.setToggleState (legato, juce::dontSendNotification);
}

void CadrelleEditor::syncArrangementKnobsFromComboBoxes()
{
    // Octave items carry the octave + 5, voicing items the voicing + 1, the knob's own scale.
    for (auto [knob, combo] : { std::pair { &bassOctaveKnob, &bassOctaveCombo }, std::pair { &bodyOctaveKnob, &bodyOctaveCombo }, std::pair { &shimmerOctaveKnob, &shimmerOctaveCombo } })
        if (combo->getSelectedId() > 0)
            knob->setValue (combo->getSelectedId() - 5, juce::dontSendNotification);

    for (auto [knob, combo] : { std::pair { &bodyVoicingKnob, &bodyVoicingCombo }, std::pair { &shimmerVoicingKnob, &shimmerVoicingCombo } })
        if (combo->getSelectedId() > 0)
            knob->setValue (combo->getSelectedId(), juce::dontSendNotification);
}

void CadrelleEditor::updateShimmerControlsEnabledState()
{
    updateMidiExportIconStates();
}

bool CadrelleEditor::currentProgressionHasShimmerOutput() const
{
    // The section on screen: another one may be playing.
    const auto snapshot = viewedSectionSnapshot();
    if (snapshot == nullptr)
        return false;

    return std::any_of (snapshot->chords.begin(), snapshot->chords.end(), [] (const auto& chord) { return ! chord.shimmerNotes.empty(); });
}

void CadrelleEditor::syncOutputLayerButtons (CadrelleProcessor::OutputLayerMode mode, bool)
{
    using Mode = CadrelleProcessor::OutputLayerMode;
    const auto bass = mode == Mode::bass || mode == Mode::bassBody || mode == Mode::bassShimmer;
    const auto body = mode == Mode::body || mode == Mode::bassBody || mode == Mode::bodyShimmer;
    const auto shimmer = mode == Mode::shimmer || mode == Mode::bassShimmer || mode == Mode::bodyShimmer;

    outputAllPill.setToggleState (mode == Mode::all, juce::dontSendNotification);
    outputBassPill.setToggleState (bass, juce::dontSendNotification);
    outputBodyPill.setToggleState (body, juce::dontSendNotification);
    outputShimmerPill.setToggleState (shimmer, juce::dontSendNotification);
    outputLayerKnob.setValue ((int) mode + 1, juce::dontSendNotification);
}

void CadrelleEditor::applyGeneratedMoodSections (const std::vector<SectionMode::SectionData>&) {}

void CadrelleEditor::mouseEnter (const juce::MouseEvent&) {}
void CadrelleEditor::mouseExit (const juce::MouseEvent&) {}
void CadrelleEditor::mouseDown (const juce::MouseEvent& e)
{
    handleMidiExportPress (e);
}

void CadrelleEditor::mouseDrag (const juce::MouseEvent& e)
{
    handleMidiExportDrag (e);
}

