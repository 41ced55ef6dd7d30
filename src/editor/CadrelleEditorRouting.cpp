/*
 * A click or a combo change is matched by address and leads to one action, with the first match
 * winning. The arrangement switches set the processor first and then store the arrangement in the
 * section. The longest path is a change of the song's key or scale: the stored state is edited,
 * the change is published to the other instances, the views are brought up to date from the
 * processor, and the undo step is committed near the end. A follower is kept from changing the
 * key, from opening the mood panel and from submitting its text.
 */
#include "CadrelleEditor.h"

#include "look/CadrelleUiColours.h"
#include "engine/MusicTheory.h"
#include "state/SongScale.h"
#include "sync/InstanceSync.h"

// Where each of the window's own buttons and combo boxes leads, in the order they are told
// apart, and the actions that have no other home: the help and mood panels, the text panel's
// Close, the playing-section chip and the song's key and scale. Opening a panel over a chord
// edit asks first whether to abandon it.

namespace
{
    using Mode = CadrelleProcessor::OutputLayerMode;
    using State = CadrelleProcessor::PersistentState;
}

// The toggle state is read once at the top; JUCE has already flipped it for buttons that toggle on
// a click, so it is the new setting. A button that matches no branch does nothing. The actions
// wrapped in confirmAbandonChordProgressionEditorThen may run later, or not at all if the user
// keeps the edit.
void CadrelleEditor::buttonClicked (juce::Button* button)
{
    const auto on = button->getToggleState();

    if (button == &helpButton)                         toggleHelpPanel();
    else if (button == &projectsButton)                confirmAbandonChordProgressionEditorThen ([this] { openProjectLibrary(); });
    else if (button == &chordJsonButton)               confirmAbandonChordProgressionEditorThen ([this] { openChordJsonOverlay(); });
    else if (button == &progressionPanelCloseButton)   closeProgressionTextPanel();
    else if (button == &moodGeneratorButton)           confirmAbandonChordProgressionEditorThen ([this] { toggleMoodGeneratorPanel(); });
    else if (button == &bassTabButton)                 selectArrangementVoiceTab (ArrangementVoiceTab::bass);
    else if (button == &bodyTabButton)                 selectArrangementVoiceTab (ArrangementVoiceTab::body);
    else if (button == &shimmerTabButton)              selectArrangementVoiceTab (ArrangementVoiceTab::shimmer);
    else if (button == &bassAddFifthButton)            { processorRef.setArrangeBassAddFifth (on); storeArrangementInSection(); }
    else if (button == &bodyAddRootButton)             { processorRef.setArrangeBodyAddRoot (on); storeArrangementInSection(); }
    else if (button == &bodyAddFifthButton)            { processorRef.setArrangeBodyAddFifth (on); storeArrangementInSection(); }
    else if (button == &bodyWithShimmerButton)         { processorRef.setArrangeBodyWithShimmer (on); updateBodyLayerButtons(); storeArrangementInSection(); }
    else if (button == &shimmerLaneOffButton)          applyShimmerLaneMode (0);
    else if (button == &shimmerLaneTopButton)          applyShimmerLaneMode (1);
    else if (button == &shimmerLaneColorButton)        applyShimmerLaneMode (2);
    else if (button == &shimmerLaneHaloButton)         applyShimmerLaneMode (3);
    else if (button == &syncOffButton)                 applySyncModeFromUi (InstanceSync::Mode::off, OtherLeader::askFirst);
    else if (button == &syncLeaderButton)              applySyncModeFromUi (InstanceSync::Mode::leader, OtherLeader::askFirst);
    else if (button == &syncFollowerButton)            applySyncModeFromUi (InstanceSync::Mode::follower, OtherLeader::askFirst);
    else if (button == &outputAllPill || button == &allTabButton) setOutputLayerModeFromUi (Mode::all);
    else if (button == &outputBassPill)                toggleOutputLayerModeFromUi (Mode::bass);
    else if (button == &outputBodyPill)                toggleOutputLayerModeFromUi (Mode::body);
    else if (button == &outputShimmerPill)             toggleOutputLayerModeFromUi (Mode::shimmer);
    else if (button == &legatoButton)
    {
        // The voice is set before the state is captured, so the button is redrawn from what the
        // processor now holds.
        setLegatoEnabledForActiveVoice (on);
        syncLegatoButtonFromState (processorRef.captureCurrentState());

        // Sections compile with their own legato: without this the switch would change nothing
        // that plays.
        storeArrangementInSection();
    }
    else if (button == &bassAddOctaveButton)           { processorRef.setArrangeBassAddOctave (on); storeArrangementInSection(); }
}

// The voicing and octave handlers are given the combo because several share them. Key and scale
// share a handler that reads both boxes itself, so either one applies the pair.
void CadrelleEditor::comboBoxChanged (juce::ComboBox* combo)
{
    if (combo == &bodyVoicingCombo || combo == &shimmerVoicingCombo)
        applyVoicingChoice (*combo);
    else if (combo == &bassOctaveCombo || combo == &bodyOctaveCombo || combo == &shimmerOctaveCombo)
        applyOctaveChoice (*combo);
    else if (combo == &keyCombo || combo == &scaleCombo)
        applySongKeyAndScale();
}

// Closing the panel is also what submits the text, so there is no way to leave it here without
// applying it. The text is submitted before the panel is hidden.
void CadrelleEditor::closeProgressionTextPanel()
{
    // A follower's text comes from its leader; closing must not send it back.
    if (! isFollower())
        submitProgression();

    progressionPanel.setVisible (false);
    layoutChildren();
}

void CadrelleEditor::toggleHelpPanel()
{
    auto& updates = processorRef.getUpdateChecker();
    const auto available = updates.isUpdateAvailable();
    // Set on every toggle, so a notice follows the checker's present answer. Empty strings take an
    // earlier notice away.
    helpPanel.setUpdateNotice (available ? updates.getLatestVersion() : juce::String(), available ? updates.getDownloadUrl() : juce::String());
    helpPanel.setVisible (! helpPanel.isVisible());
    layoutChildren();
}

void CadrelleEditor::toggleMoodGeneratorPanel()
{
    if (isFollower())
        return;

    // Worked out before the visibility changes, since the same value decides on the key preset,
    // the panel and the flag kept by the processor.
    const auto opening = ! moodGenerator.isVisible();

    if (opening)
    {
        juce::String rootKey;
        processorRef.readStoredState ([&rootKey] (const State& state) { rootKey = state.currentRootKey; });

        // Combo ids start at 1 because JUCE keeps 0 for no selection, so pitch class 2 becomes id
        // 3. A root that cannot be read gives a negative number and leaves the generator's key as
        // it was.
        if (const auto pitchClass = MusicTheory::pitchClassForNote (rootKey); pitchClass >= 0)
        {
            // The combo changes without notifying its listeners, which is why the processor is
            // told the id directly below.
            moodGenerator.keyCombo.setSelectedId (pitchClass + 1, juce::dontSendNotification);
            moodGenerator.repaint();
            processorRef.setMoodGeneratorKeyId (pitchClass + 1);
        }
    }

    moodGenerator.setVisible (opening);
    processorRef.setMoodGeneratorVisible (opening);
    layoutChildren();
}

// Jumps to the section that is playing by calling the row's own selection callback, as a click on
// it would. The callback runs even if that section is already selected; a negative index means
// there is none to show.
void CadrelleEditor::showPlayingSection()
{
    const auto active = processorRef.getActiveSectionIndex();

    if (active < 0 || sectionRow.onSectionSelected == nullptr)
        return;

    if (sectionRow.selectedIndex != active)
    {
        sectionRow.selectedIndex = active;
        sectionRow.repaint();
    }

    sectionRow.onSectionSelected (active);
}

// Takes both values from the boxes, whichever of them changed. The order matters: the stored state
// is edited first, and the row, the popovers and the strip are then filled from what the processor
// holds.
void CadrelleEditor::applySongKeyAndScale()
{
    if (isFollower())
        return;

    const auto rootText = keyCombo.getText().trim();
    // Text that names no note falls back to "C", so the song's root can always be read as a pitch.
    const auto root = MusicTheory::pitchClassForNote (rootText) >= 0 ? rootText : juce::String ("C");
    const auto scale = MusicTheory::normaliseScaleName (scaleCombo.getText());

    // Each section keeps its own tempo text: a song key is no reason to change a section's tempo.
    processorRef.editStoredState ([&root, &scale] (State& state)
    {
        state.songRootKey = root;
        state.songScaleName = scale;
        SectionMode::applySongScale (state.sections, root, scale);

        // The current key follows the song unless the current section has a scale of its own, in
        // which case its key and scale stay.
        if (! state.currentOwnScale)
        {
            state.currentRootKey = root;
            state.currentScaleName = scale;
        }
    });

    processorRef.getInstanceSync().publishSharedState();

    const auto chain = processorRef.getSectionChain();

    // A drag under way is dropped, because its index belongs to the chain that the row is about to
    // lose.
    if (sectionRow.dragIndex >= 0)
    {
        sectionRow.dragIndex = -1;
        sectionRow.dragMoved = false;
    }

    giveSectionRowChain (chain);

    auto selected = -1;
    processorRef.readStoredState ([&selected] (const State& state) { selected = state.selectedSectionViewIndex; });

    // The stored selection is clamped to the chain's length before the row uses it, and the row
    // repaints just when the index differs.
    if (const auto clamped = SectionMode::clampSelection (selected, chain.size()); sectionRow.selectedIndex != clamped)
    {
        sectionRow.selectedIndex = clamped;
        sectionRow.repaint();
    }

    refreshSectionScalePopover();

    // Copied after the edit, so the key and scale given to the popover are the current section's,
    // its own ones included.
    const auto state = processorRef.copyPersistentState();

    if (chordEditPopover.isVisible())
        chordEditPopover.setScaleLensDefaults (state.currentRootKey, state.currentScaleName);

    // An open draft is rendered again in the new key; refreshing from the stored progression would
    // put the accepted chords in place of the unsaved ones.
    if (chordEditDraftActive)
        rerenderChordEditDraft();
    else
        refreshProgressionStrip (state.progression);

    updateTransportDisplay();
    showStatus ("Status: Song scale updated", CadrelleUiColours::colorStatusSuccess());
    commitProgressionHistoryIfChanged();
    layoutChildren();
}

void CadrelleEditor::openOverlay (juce::Component& overlay)
{
    overlay.setVisible (true);
    layoutChildren();
}
