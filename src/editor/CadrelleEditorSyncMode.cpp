/*
 * Carries a click on a sync segment to the processor and brings the window in line with the mode
 * that results. applySyncModeFromUi either opens the take-over question and returns, or switches
 * and ends in a full refresh; a yes to the question calls it again with kickOff.
 * updateSharedEditingControlsForSyncMode works in both directions: it closes and locks the editing
 * controls for a follower and unlocks them for the other modes. The segments are handled apart
 * from those controls, together with the tooltip and tip about an outside leader.
 */
#include "CadrelleEditor.h"

#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeState.h"
#include "sync/InstanceSync.h"

// The sync segments: Off keeps this instance independent, Leader publishes its song, Follower
// plays what the leader publishes. Taking leadership from another live leader asks first. A
// follower's window is read-only: everything that edits the shared song closes, disables or
// fades, except the segments, so that a follower can always leave.

namespace
{
    // Also serves as a marker: updateLeaderSegmentForOutsideLeader clears the dock tip only while
    // it equals this string, so the tip has to be set from here and not from a reworded copy.
    const juce::String leaderElsewhereText { "Another Cadrelle leader is already active somewhere" };
}

// Only a request for leadership without kickOff can end in the question; off and follower switch
// at once. While the question is open the mode has not changed.
void CadrelleEditor::applySyncModeFromUi (InstanceSync::Mode mode, OtherLeader otherLeader)
{
    const auto takeOver = otherLeader == OtherLeader::kickOff;

    if (mode == InstanceSync::Mode::leader && ! takeOver && processorRef.hasActiveExternalLeader())
    {
        // The poll's remembered look at the leader file may predate that leader.
        leaderCheckDone = false;
        // Keeps closeSharedEditorsForFollower from closing the dialog when a follower is the one
        // asking.
        takeOverQuestionOpen = true;
        // The answer can arrive after the editor window is gone, so the callback holds a pointer
        // that turns null with it.
        juce::Component::SafePointer<CadrelleEditor> safeEditor (this);
        confirmationDialog.open ("Take Over Leader", "Another Cadrelle leader is already active. Kick it off and make this instance the leader?",
                                 "Kick Off", [safeEditor]
                                 {
                                     if (safeEditor != nullptr)
                                         safeEditor->applySyncModeFromUi (InstanceSync::Mode::leader, OtherLeader::kickOff);
                                 });
        dockTipLabel.setText (leaderElsewhereText, juce::dontSendNotification);
        layoutChildren();
        return;
    }

    const auto switched = takeOver ? processorRef.getInstanceSync().takeOverLeadership() : processorRef.setSyncMode (mode);
    // Read back after the switch, because a request for leadership can fail. The segments and the
    // status line then show the mode in force, not the one that was clicked.
    const auto current = processorRef.getSyncMode();

    // The leader file changed hands just now: a remembered look at it would name the leader
    // this instance just replaced, and the poll would step down again.
    leaderCheckDone = false;
    updateSyncModeButtons (current);

    // Only a failed request for leadership takes the warning branch; for off and follower the
    // result of the switch is not consulted.
    if (mode != InstanceSync::Mode::leader || switched)
    {
        showStatus ("Status: Sync " + InstanceSync::modeName (current),
                    current == InstanceSync::Mode::off ? varnik::theme::palette().subtext1 : CadrelleUiColours::colorStatusSuccess());
    }
    else
    {
        showStatus ("Status: " + leaderElsewhereText, CadrelleUiColours::colorWarningText());
        dockTipLabel.setText (leaderElsewhereText, juce::dontSendNotification);
    }

    syncFromProcessor (Refresh::full);
}

void CadrelleEditor::updateSyncModeButtons (InstanceSync::Mode mode)
{
    CadrelleUiColours::styleSegment (syncOffButton, varnik::theme::palette().subtext1);
    CadrelleUiColours::styleSegment (syncLeaderButton, varnik::theme::palette().mauve);
    CadrelleUiColours::styleSegment (syncFollowerButton, CadrelleUiColours::colorStatusSuccess());

    // No notification is sent, so showing the current mode cannot act as a new click on a segment.
    syncOffButton.setToggleState (mode == InstanceSync::Mode::off, juce::dontSendNotification);
    syncLeaderButton.setToggleState (mode == InstanceSync::Mode::leader, juce::dontSendNotification);
    syncFollowerButton.setToggleState (mode == InstanceSync::Mode::follower, juce::dontSendNotification);
}

// Returns true if something was open, which tells the caller whether the window needs a new
// layout.
bool CadrelleEditor::closeSharedEditorsForFollower()
{
    auto closed = false;
    // Returns true only for a component that was visible, so the extra steps tied to the mood
    // generator and the JSON overlay run only when one of them really closes.
    const auto close = [&closed] (juce::Component& component)
    {
        if (! component.isVisible())
            return false;

        component.setVisible (false);
        closed = true;
        return true;
    };

    // A draft can be active while neither the panel nor the popover is visible, so it is tested on
    // its own.
    if (progressionPanel.isVisible() || chordEditPopover.isVisible() || chordEditDraftActive)
    {
        closeChordProgressionEditorForAcceptedState();
        closed = true;
    }

    if (close (moodGenerator))
        processorRef.setMoodGeneratorVisible (false);

    if (chordJsonOverlay != nullptr && close (*chordJsonOverlay))
        startTimer (1, pollIntervalMs);

    close (projectLibrary);
    close (sectionRenameDialog);

    if (sectionScalePopover.isVisible())
    {
        closeSectionScalePopover();
        closed = true;
    }

    // The take-over question is how a follower becomes the leader: it stays.
    if (! takeOverQuestionOpen)
        close (confirmationDialog);

    return closed;
}

void CadrelleEditor::updateSharedEditingControlsForSyncMode()
{
    const auto follower = isFollower();
    // The short circuit keeps the editors open for the leader and for an independent instance.
    // closed then stays false and the layout at the end is skipped.
    const auto closed = follower && closeSharedEditorsForFollower();

    progressionEditor.setReadOnly (follower);
    progressionEditor.setEnabled (! follower);

    const auto enable = [follower] (std::initializer_list<juce::Component*> controls, juce::MouseCursor::StandardCursorType enabledCursor)
    {
        for (auto* control : controls)
        {
            // The export buttons are passed with get() from their owners and can be null.
            if (control == nullptr)
                continue;

            control->setEnabled (! follower);
            control->setMouseCursor (follower ? juce::MouseCursor::NormalCursor : enabledCursor);
        }
    };

    const auto hand = juce::MouseCursor::PointingHandCursor;
    enable ({ &progressionPanelCloseButton, &keyCombo, &scaleCombo, &bodyVoicingCombo, &bodyVoicingKnob, &shimmerVoicingCombo,
              &shimmerVoicingKnob, &bassAddOctaveButton, &bassAddFifthButton, &bassOctaveCombo, &bassOctaveKnob, &bodyAddRootButton,
              &bodyAddFifthButton, &bodyWithShimmerButton, &bodyOctaveCombo, &bodyOctaveKnob, &shimmerLaneOffButton, &shimmerLaneTopButton,
              &shimmerLaneColorButton, &shimmerLaneHaloButton, &shimmerOctaveCombo, &shimmerOctaveKnob, &legatoButton,
              &moodGeneratorButton, &chordJsonButton, &projectsButton },
            hand);
    enable ({ allExportButton.get(), bassExportButton.get(), bodyExportButton.get(), shimmerExportButton.get() },
            juce::MouseCursor::DraggingHandCursor);

    // The labels that name the controls follow them; the tempo texts only dim.
    for (auto* label : { &keyCaptionLabel, &scaleCaptionLabel, &bpmCaptionLabel, &bpmContextLabel, &bodyVoicingLabel, &shimmerVoicingLabel,
                         &bassHeaderLabel, &bassOctaveLabel, &bodyHeaderLabel, &bodyOctaveLabel, &shimmerHeaderLabel, &shimmerOctaveLabel,
                         &sectionsLabel })
        label->setEnabled (! follower);

    // A follower's timeline shows its leader's song: no hover, no clicks, dimmed.
    if (progressionStrip.editingEnabled == follower)
    {
        // Equal flags mean the strip is out of step with the mode: true and true is an editable
        // strip in a follower, false and false a locked strip elsewhere. Hover and selection are
        // cleared only on the way into follower mode. The piano roll below follows the same test.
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
            pianoRoll.setAddChordColumnHovered (false);
            pianoRoll.hoveredChordIndex = pianoRoll.selectedChordIndex = -1;
        }

        pianoRoll.repaint();
    }

    for (auto* view : std::initializer_list<juce::Component*> { &progressionStrip, &sectionRow })
    {
        // The second argument covers child components, which would otherwise still receive clicks.
        view->setInterceptsMouseClicks (! follower, ! follower);
        view->setAlpha (follower ? 0.55f : 1.0f);
    }

    updateLeaderSegmentForOutsideLeader();

    if (closed)
        layoutChildren();
}

// The segments are enabled in every mode, which is a follower's way out. The take-over tooltip
// appears only if another leader is active and this instance is not leading itself.
void CadrelleEditor::updateLeaderSegmentForOutsideLeader()
{
    for (auto* segment : { &syncOffButton, &syncLeaderButton, &syncFollowerButton })
    {
        segment->setEnabled (true);
        segment->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }

    const auto outsideLeader = hasActiveExternalLeaderThrottled();
    const auto askFirst = outsideLeader && processorRef.getSyncMode() != InstanceSync::Mode::leader;
    syncLeaderButton.setTooltip (askFirst ? "Another Cadrelle leader is already active. Click to take over."
                                          : "Publish progression, key, scale, BPM, and sections to followers.");

    // Any other message that has since taken the dock tip's place is left alone.
    if (! outsideLeader && dockTipLabel.getText() == leaderElsewhereText)
        dockTipLabel.setText ({}, juce::dontSendNotification);
}
