/*
 * Wires the window's children to the editor's handlers, one step per area, all started by
 * connectControlCallbacks. The progression strip and the piano roll report the same gestures to
 * the same handlers, so chords can be worked on from either. Chord edits pass through a draft:
 * changes in the popover update its preview, Apply makes a changed draft the progression, and
 * Cancel drops it. Callbacks that hide a panel or popover call layoutChildren at the end, once the
 * new visibility is set.
 */
#include "CadrelleEditor.h"

#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeState.h"
#include "state/PortableProjectStructure.h"

// Every callback the window sets on its children, in one place and in the order it sets them.
// Each captures only the editor: the children are its members, so none outlives it.

namespace
{
    // Kept in one constant because the hover callback compares the label's text with it to tell
    // whether the tip is its own.
    const juce::String addChordTip { "Add chord at end" };
}

bool CadrelleEditor::isFollower() const
{
    return processorRef.getSyncMode() == InstanceSync::Mode::follower;
}

// The welcome dialog is tested for null while connecting, so it has to exist before this runs to
// get its callback. The support dialog is tested only when it is asked for.
void CadrelleEditor::connectControlCallbacks()
{
    connectProgressionCallbacks();
    connectChordEditCallbacks();
    connectDialogCallbacks();
    connectKnobMenuCallbacks();
    connectPianoRollCallbacks();
    connectPanelCallbacks();
    connectChordJsonCallbacks();
    connectProjectLibraryCallbacks();
    connectSectionRowCallbacks();
}

void CadrelleEditor::connectProgressionCallbacks()
{
    // The press passes on the chord index; drag and release drop theirs, so those two handlers
    // have only the component and, for a drag, the position to go by.
    progressionStrip.onChordPressed = [this] (int i, juce::Component* c, juce::Point<int> p) { handleChordTimelinePress (i, c, p); };
    progressionStrip.onChordDragged = [this] (int, juce::Component* c, juce::Point<int> p) { handleChordTimelineDrag (c, p); };
    progressionStrip.onChordReleased = [this] (int, juce::Component* c, juce::Point<int>) { handleChordTimelineRelease (c); };
    progressionStrip.onHoverChanged = [this] (int i) { setChordTimelineHoverIndex (i, ChordTimelineHoverSource::strip); };
    progressionStrip.onChordActivated = [this] (int i) { openChordEditorForIndex (i); };
    progressionStrip.onContextMenuRequested = [this] (int i, juce::Component* c, juce::Point<int> p) { showChordTimelineContextMenu (i, c, p); };
    progressionStrip.onEmptyStripClicked = [this] { openChordEditorForAppend(); };
}

void CadrelleEditor::connectChordEditCallbacks()
{
    // Applies the whole draft, not the one token passed in, so both arguments are unused. A
    // follower, or an editor without an active draft, skips to the closing steps and sets no
    // progression.
    chordEditPopover.onApply = [this] (int, const juce::String&)
    {
        if (! isFollower() && chordEditDraftActive)
        {
            // A progression no project can hold could be played but never saved: the draft
            // stays open, as it was, for the user to shorten.
            if (! CadrelleState::fitsProjectLimits (captureChordEditDraftSnapshot().text))
            {
                showStatus ("Status: Progression too long", CadrelleUiColours::colorWarningText());
                return;
            }

            materializeCurrentChordEditDraft();

            // Only a changed draft is written as the new progression. An unchanged one just ends
            // its preview, so applying without an edit sets nothing.
            if (chordEditDraftChanged)
                setProgressionFromTokens (chordEditDraftTokens, "Status: Chord updated");
            else
                clearChordEditPreview (Timeline::leave);
        }

        chordEditPopover.setVisible (false);
        chordEditScrim.setVisible (false);
        applyPianoRollLayerMode();
        // -1 stands for no chord, so neither selection nor hover is left on an index that a
        // shortened progression may lack.
        setTimelineSelection (-1);
        setChordTimelineHoverIndex (-1, ChordTimelineHoverSource::none);
        layoutChildren();
    };

    chordEditPopover.onCancel = [this]
    {
        clearChordEditPreview (Timeline::restore);
        chordEditScrim.setVisible (false);
        // Held like any other: closing the popover changes what the next poll reads, and an
        // unheld message would give way to the compile state at once, unseen.
        showStatus ("Status: Chord edit cancelled", varnik::theme::palette().subtext1);
        layoutChildren();
    };

    chordEditPopover.onDraftChanged = [this] (int i, const juce::String& token) { updateChordEditPreview (i, token); };

    chordEditPopover.onUndoRedo = [this] (bool redo)
    {
        if (! isFollower())
            stepChordEditDraftHistory (redo ? HistoryStep::redo : HistoryStep::undo);
    };

    chordEditPopover.onLayoutChanged = [this] { layoutChildren(); };

    chordEditPopover.onPreviewStart = [this]
    {
        if (! isFollower() && chordEditTokenIndex >= 0)
            selectChordTimelineIndex (chordEditTokenIndex);
    };

    // Stopping has no follower test, unlike starting, so a sound begun before a change of mode can
    // still be ended. Both kinds of playback are stopped, as either may be running.
    chordEditPopover.onPreviewStop = [this]
    {
        stopSuggestionAudition();
        sendPreviewStop();
    };

    chordEditPopover.onAuditionInContext = [this] (int index, const juce::String& token) { auditionChordInContext (index, token); };
    chordEditPopover.onAuditionStop = [this] { stopSuggestionAudition(); };
    chordEditPopover.onAddAt = [this] (int i, bool before) { openChordEditorForInsert (i, before); };
    chordEditPopover.onRemove = [this] (int i) { deleteChordEditPreviewToken (i); };
}

void CadrelleEditor::connectDialogCallbacks()
{
    confirmationDialog.onClosed = [this]
    {
        takeOverQuestionOpen = false;
        layoutChildren();
    };

    sectionRenameDialog.onRename = [this] (int section, const juce::String& name) { renameSection (section, name); };
    sectionRenameDialog.onStatus = [this] (const juce::String& message) { showStatus (message, CadrelleUiColours::colorWarningText()); };
    sectionRenameDialog.onClosed = [this] { layoutChildren(); };

    sectionScalePopover.onApplyScale = [this] (int section, SectionScalePopover::ScaleSource source, const juce::String& root, const juce::String& scale)
    {
        applySectionScale (section, source, root, scale);
    };

    sectionScalePopover.onClosed = [this] { layoutChildren(); };

    // A click on the scrim closes the scale popover only. When that is hidden the click does
    // nothing, so a stray click beside the chord editor does not throw its draft away.
    chordEditScrim.onClick = [this]
    {
        if (sectionScalePopover.isVisible())
            closeSectionScalePopover();
    };
}

// Each arrangement menu is built from its combo box at the moment of the click, so it shows the
// current items and tick. The output knob uses a menu of its own.
void CadrelleEditor::connectKnobMenuCallbacks()
{
    bassOctaveKnob.onRightClick = [this] { showArrangementKnobMenu (bassOctaveKnob, bassOctaveCombo); };
    bodyOctaveKnob.onRightClick = [this] { showArrangementKnobMenu (bodyOctaveKnob, bodyOctaveCombo); };
    shimmerOctaveKnob.onRightClick = [this] { showArrangementKnobMenu (shimmerOctaveKnob, shimmerOctaveCombo); };
    bodyVoicingKnob.onRightClick = [this] { showArrangementKnobMenu (bodyVoicingKnob, bodyVoicingCombo); };
    shimmerVoicingKnob.onRightClick = [this] { showArrangementKnobMenu (shimmerVoicingKnob, shimmerVoicingCombo); };
    outputLayerKnob.onRightClick = [this] { showOutputLayerKnobMenu(); };
}

void CadrelleEditor::connectPianoRollCallbacks()
{
    showPlayingSectionButton.onClick = [this] { showPlayingSection(); };

    pianoRoll.onChordPressed = [this] (int i, juce::Component* c, juce::Point<int> p) { handleChordTimelinePress (i, c, p); };
    pianoRoll.onChordDragged = [this] (int, juce::Component* c, juce::Point<int> p) { handleChordTimelineDrag (c, p); };
    pianoRoll.onChordReleased = [this] (int, juce::Component* c, juce::Point<int>) { handleChordTimelineRelease (c); };
    pianoRoll.onHoverChanged = [this] (int i) { setChordTimelineHoverIndex (i, ChordTimelineHoverSource::pianoRoll); };
    pianoRoll.onContextMenuRequested = [this] (int i, juce::Component* c, juce::Point<int> p) { showChordTimelineContextMenu (i, c, p); };
    pianoRoll.onEmptyRollClicked = [this] { openChordEditorForAppend(); };
    pianoRoll.onAddChordClicked = [this] { openChordEditorForAppend(); };

    pianoRoll.onAddChordHoverChanged = [this] (bool hovered)
    {
        // Leaving the column clears only its own tip, never one another control put there.
        if (hovered)
            dockTipLabel.setText (addChordTip, juce::dontSendNotification);
        else if (dockTipLabel.getText() == addChordTip)
            dockTipLabel.setText ({}, juce::dontSendNotification);
    };

    pianoRoll.onSizeChanged = [this]
    {
        // The whole progression fits across, so only the pitch rows scroll; a short roll
        // stretches to the view, and a view scrolled to the bottom stays there. The roll has its
        // new height already, so the bottom the view sat at is that of the height shown before;
        // a roll that fitted its view had no bottom to keep and keeps its top.
        const auto viewHeight = pianoRollViewport.getHeight();
        const auto rollHeight = pianoRoll.getHeight();
        const auto viewY = pianoRollViewport.getViewPositionY();
        const auto overflow = rollHeight > viewHeight;
        const auto heightBefore = pianoRollHeightShown > 0 ? pianoRollHeightShown : rollHeight;
        // With a view of 300 and a shown height of 600, a view at 300 passes the test 300 >= 298
        // and counts as at the end; the 2 allows for small differences. If the roll is now 700
        // high, the lowest position is 400 and the view moves there, while a view at 100 would
        // stay at 100.
        const auto atEnd = heightBefore > viewHeight && viewY >= heightBefore - viewHeight - 2;
        // Room for the vertical scroll bar is taken off only when the bar is needed, and the
        // result is kept from going negative while the viewport has no size.
        const auto width = juce::jmax (pianoRollViewport.getWidth() - (overflow ? pianoRollViewport.getScrollBarThickness() : 0), 0);

        // There is no horizontal bar and no sideways scrolling; the third argument lets vertical
        // scrolling work even without a visible bar.
        pianoRollViewport.setScrollBarsShown (overflow, false, true, false);
        // The strip gets the same width as the roll, so that its chords stay in line with the
        // roll's columns.
        progressionStrip.setLaneWidth (width);

        const auto height = juce::jmax (rollHeight, viewHeight);

        if (width > 0)
            pianoRoll.setSize (width, height);

        // Recorded after the resize, since the next call compares the view position with the
        // height really shown.
        pianoRollHeightShown = pianoRoll.getHeight();

        // This is 0 when the roll fits, so the view goes to the top. The position is set after the
        // resize because the viewport limits it by the size of its content.
        const auto lowest = juce::jmax (height - viewHeight, 0);
        pianoRollViewport.setViewPosition (0, ! overflow || atEnd ? lowest : juce::jlimit (0, lowest, viewY));
        pianoRollTitleLabel.setText ("Piano Roll | " + PianoRollComponent::formatBarsForDisplay (pianoRoll.getTotalBars()), juce::dontSendNotification);
    };
}

void CadrelleEditor::connectPanelCallbacks()
{
    connectMoodGeneratorCallbacks();

    helpPanel.onClose = [this]
    {
        helpPanel.setVisible (false);
        layoutChildren();
    };

    helpPanel.onUsageStatisticsToggled = [this] (bool on)
    {
        auto& telemetry = processorRef.getTelemetryClient();
        telemetry.setTelemetryEnabled (on);
        // The toggle shows what the client reports after the change, not what was clicked, so a
        // setting that did not take is not shown as on.
        helpPanel.content.usageToggle.setToggleState (telemetry.isTelemetryEnabled(), juce::dontSendNotification);

        if (on)
            telemetry.sendDailyHeartbeatIfAllowed();
    };

    helpPanel.onContactSupport = [this]
    {
        helpPanel.setVisible (false);

        if (supportDialog != nullptr)
        {
            supportDialog->setBounds (0, 0, logicalWidth, logicalHeight);
            supportDialog->open ({});
        }

        layoutChildren();
    };

    if (welcomeDialog != nullptr)
        welcomeDialog->onComplete = [this] (bool accepted)
        {
            // The answer to the welcome dialog may have changed the telemetry setting, so the help
            // panel's toggle is read again. Only an accepted answer leads to a heartbeat.
            auto& telemetry = processorRef.getTelemetryClient();
            helpPanel.content.usageToggle.setToggleState (telemetry.isTelemetryEnabled(), juce::dontSendNotification);

            if (accepted)
                telemetry.sendDailyHeartbeatIfAllowed();
        };

    arrangementHelp.onClose = [this]
    {
        arrangementHelp.setVisible (false);
        layoutChildren();
    };

    processorRef.onSharedSelectionApplied = [this] { onSharedSelectionApplied(); };
    autoAdvanceButton.onClick = [this] { toggleAutoAdvance(); };
}

// A reorder arrives without indexes, so commitSectionReorder has to find the new order itself. The
// other section gestures pass on the index they concern, while adding and hovering need none.
void CadrelleEditor::connectSectionRowCallbacks()
{
    sectionRow.onSectionSelected = [this] (int index) { selectSectionFromUi (index); };
    sectionRow.onSectionDoubleClicked = [this] (int index) { playSectionNow (index); };
    sectionRow.onSectionsReordered = [this] { commitSectionReorder(); };
    sectionRow.onAddSection = [this] { addEmptySection(); };
    sectionRow.onHoverChanged = [this] { updateSectionNameLabel(); };
    sectionRow.onSectionContextMenu = [this] (int index, juce::Component* row, juce::Point<int> position)
    {
        showSectionContextMenu (index, row, position);
    };
}
