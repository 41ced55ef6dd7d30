/*
 * Turns mouse input on the two chord views into previews, selection, chord editing and menu
 * actions. A gesture lives in chordPress from the press, through drags and the hold timer, to the
 * release; endChordPress stops the timer, silences a held chord and resets the record. The hovered
 * chord is kept the same in both views, while the selection set here belongs to the strip. Menu
 * choices come back later through handleChordTimelineMenuChoice, so the checks made when the menu
 * opened are not relied on there.
 */
#include "CadrelleEditor.h"
#include "kit/widgets/TimeUntilDue.h"

#include <cmath>

// The piano roll and the progression strip edit nothing: what their presses, holds, drags,
// releases, hovers and menu clicks do is decided here. A press on a chord is a click when it
// is let go within 250 ms without moving 6 px; held longer it sounds the chord until the
// release. Nothing of it is open to a follower, whose song is its leader's.

namespace
{
    constexpr int holdDelayMs = 250;
    constexpr int cancellingMovePx = 6;

    enum TimelineMenuItem
    {
        // Starts at 1 because a JUCE popup menu reports 0 when it is dismissed without a choice.
        addBefore = 1,
        addAfter,
        editChord,
        addChord,
        deleteChord,
        removeAllChords,
        editProgression
    };
}

// A negative index means that no chord is hovered; the source is then reset to none, whatever the
// caller passed.
void CadrelleEditor::setChordTimelineHoverIndex (int index, ChordTimelineHoverSource source)
{
    chordHoverSource = index >= 0 ? source : ChordTimelineHoverSource::none;

    if (pianoRoll.hoveredChordIndex != index)
    {
        pianoRoll.hoveredChordIndex = index;
        pianoRoll.repaint();
    }

    if (progressionStrip.hoveredChordIndex != index)
    {
        progressionStrip.hoveredChordIndex = index;
        progressionStrip.repaint();
    }

    const auto follower = isFollower();
    // getHoveredChordTip takes no index, so it is asked only after the roll has received the new
    // one.
    pianoRollHintLabel.setText (index < 0 || follower ? juce::String() : pianoRoll.getHoveredChordTip(), juce::dontSendNotification);

    // Leaving a chord clears only the chord's own hint, never one that replaced it meanwhile.
    if (index < 0)
    {
        if (dockTipLabel.getText().contains (chordHoverTip))
            dockTipLabel.setText ({}, juce::dontSendNotification);
    }
    else if (! follower)
    {
        dockTipLabel.setText (chordHoverTip, juce::dontSendNotification);
    }
}

void CadrelleEditor::setStripSelection (int index)
{
    if (progressionStrip.selectedChordIndex == index)
        return;

    progressionStrip.selectedChordIndex = index;
    progressionStrip.repaint();
}

void CadrelleEditor::sendPreviewStop()
{
    processorRef.publishPreviewCommand ({}, 100, CadrelleProcessor::PreviewNotes::allOff);
}

// The stop is sent only if this press made the chord sound, so ending a plain click sends none.
// The record is wiped here, and a caller that still needs the gesture has to copy it first.
void CadrelleEditor::endChordPress()
{
    stopTimer (3);

    if (chordPress.holdPreviewSounding)
        sendPreviewStop();

    chordPress = {};
}

// Null means that the view is not the strip; the callers then treat it as the piano roll.
ProgressionStripComponent* CadrelleEditor::asStrip (juce::Component* view) noexcept
{
    return view == &progressionStrip ? &progressionStrip : nullptr;
}

void CadrelleEditor::handleChordTimelinePress (int index, juce::Component* view, juce::Point<int> position)
{
    if (index < 0 || isFollower())
        return;

    // A press still on record is ended first. Overwriting it would lose the note that its chord is
    // sounding, and the stop would never be sent.
    endChordPress();
    chordPress = { index, view, position, true, false, false, juce::Time::getMillisecondCounterHiRes() };
    setStripSelection (index);
    setChordTimelineHoverIndex (index, asStrip (view) != nullptr ? ChordTimelineHoverSource::strip : ChordTimelineHoverSource::pianoRoll);
    startTimer (3, holdDelayMs);
}

void CadrelleEditor::handleChordTimelineDrag (juce::Component* view, juce::Point<int> position)
{
    if (isFollower() || ! chordPress.active || view != chordPress.view)
        return;

    // Measured from the point of the press, not from the last drag event, so a slow drift counts
    // too. The fraction is dropped: an offset of (4, 4) is 5.66 and counts as 5, still a click,
    // while (5, 4) is 6.4 and counts as 6, which cancels it.
    const auto offset = position - chordPress.position;
    const auto distance = (int) std::hypot ((double) offset.x, (double) offset.y);

    if (distance < cancellingMovePx)
        return;

    // Stays set until the gesture ends, so moving back to the starting point does not make it a
    // click again.
    chordPress.moved = true;

    // A chord that already sounds keeps sounding until the release.
    if (! chordPress.holdPreviewSounding)
        stopTimer (3);
}

// Ends the press if the instance became a follower while the button was down. A timer call 240 ms
// after the press finds about 10 ms left and arms timer 3 again for that time.
void CadrelleEditor::runChordHold()
{
    if (isFollower())
        return endChordPress();

    if (! chordPress.active || chordPress.moved || chordPress.index < 0)
        return;

    // The timer may fire early, and a press let go before the delay is a click.
    if (const auto left = varnik::timeUntilDueMs (chordPress.pressedAtMs, holdDelayMs); left > 0)
        return startTimer (3, left);

    // Set before the chord is played, even if that chord turns out to have nothing to play: the
    // release then counts as the end of a hold and does not open the editor.
    chordPress.holdPreviewSounding = true;
    selectChordTimelineIndex (chordPress.index);
}

void CadrelleEditor::handleChordTimelineRelease (juce::Component* view)
{
    // Copied because endChordPress clears chordPress before the click is acted on. A release on a
    // different view still ends the press but never counts as a click.
    const auto gesture = chordPress;
    const auto click = ! isFollower() && gesture.active && view == gesture.view && ! gesture.holdPreviewSounding;

    endChordPress();

    if (click && ! gesture.moved)
        openChordEditorForIndex (gesture.index);
}

// Selects the chord and previews it. While a draft is active the notes come from the draft's own
// rendering, so unsaved edits are heard; otherwise they come from the compiled section.
void CadrelleEditor::selectChordTimelineIndex (int index)
{
    setStripSelection (index);
    setChordTimelineHoverIndex (index, chordHoverSource);

    if (chordEditDraftActive)
    {
        // Both draft lists are checked against the index because they are separate containers. A
        // chord outside either list, or one that is not valid, stops the preview instead of
        // leaving the last chord sounding.
        const auto renderedHere = juce::isPositiveAndBelow (index, chordEditPreviewChords.size())
                               && juce::isPositiveAndBelow (index, chordEditPreviewLayerNotes.size())
                               && chordEditPreviewChords[(size_t) index].valid;

        if (renderedHere)
            processorRef.previewArrangementChannelNotes (chordEditPreviewLayerNotes[(size_t) index], 100);
        else
            sendPreviewStop();

        return;
    }

    // The section on screen, which need not be the one playing.
    const auto snapshot = viewedSectionSnapshot();

    if (snapshot == nullptr || ! juce::isPositiveAndBelow (index, snapshot->parsedChords.size()) || ! snapshot->parsedChords[(size_t) index].valid)
        return sendPreviewStop();

    if (! juce::isPositiveAndBelow (index, snapshot->chords.size()))
        return;

    const auto& compiled = snapshot->chords[(size_t) index];
    processorRef.previewArrangementChannelNotes ({ compiled.bassNotes, compiled.bodyNotes, compiled.shimmerNotes }, 100);
}

//==============================================================================
juce::PopupMenu CadrelleEditor::makeChordTimelineMenu (int index) const
{
    // The entries depend on two things, whether a chord was hit and whether a draft is active.
    // Those that add or remove chords appear only with a draft; without one, the menu only opens
    // an editor.
    juce::PopupMenu menu;

    if (index >= 0 && chordEditDraftActive)
    {
        menu.addItem (addBefore, "Add chord before");
        menu.addItem (addAfter, "Add chord after");
        menu.addItem (editChord, "Edit chord");
        menu.addItem (deleteChord, "Delete chord");
        menu.addSeparator();
        menu.addItem (removeAllChords, "Remove all chords");
    }
    else if (index >= 0)
    {
        menu.addItem (editChord, "Edit chord");
        menu.addItem (editProgression, "Edit progression");
    }
    else if (chordEditDraftActive)
    {
        menu.addItem (addChord, "Add chord");

        if (! chordEditDraftTokens.empty())
        {
            menu.addSeparator();
            menu.addItem (removeAllChords, "Remove all chords");
        }
    }
    else
    {
        menu.addItem (editProgression, "Edit progression");
    }

    return menu;
}

void CadrelleEditor::showChordTimelineContextMenu (int index, juce::Component* view, juce::Point<int> screenPosition)
{
    if (isFollower())
        return;

    // Ends a press in progress, so the hold timer cannot start a chord while the menu is open.
    endChordPress();

    if (index >= 0)
    {
        setStripSelection (index);
        setChordTimelineHoverIndex (index, asStrip (view) != nullptr ? ChordTimelineHoverSource::strip : ChordTimelineHoverSource::pianoRoll);
    }

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (view != nullptr ? view : static_cast<juce::Component*> (this))
                             .withTargetScreenArea ({ screenPosition.x, screenPosition.y, 1, 1 });

    // The menu answers later, when the editor may already have been destroyed.
    juce::Component::SafePointer<CadrelleEditor> safeEditor (this);
    varnik::PopupMenuPlacement::showWithinEditor (makeChordTimelineMenu (index), options, [safeEditor, index] (int choice)
    {
        if (safeEditor != nullptr)
            safeEditor->handleChordTimelineMenuChoice (index, choice);
    });
}

// Without a draft only the two opening choices have an effect, so "Delete chord" picked from a
// menu that outlived its draft does nothing.
void CadrelleEditor::handleChordTimelineMenuChoice (int index, int choice)
{
    // The draft is read as it is now: it may have begun or ended while the menu was open.
    if (! chordEditDraftActive)
    {
        if (choice == editChord)
            openChordEditorForIndex (index);
        else if (choice == editProgression)
            openProgressionTextPanel();

        return;
    }

    // The choices that open the chord editor materialize the current draft first, before the
    // editor moves to another chord. A dismissed menu arrives as 0 and falls through to default.
    switch (choice)
    {
        case addBefore:
        case addAfter:
            materializeCurrentChordEditDraft();
            openChordEditorForInsert (index, choice == addBefore);
            break;

        case editChord:
            materializeCurrentChordEditDraft();
            openChordEditorForIndex (index);
            break;

        case addChord:
            materializeCurrentChordEditDraft();
            openChordEditorForAppend();
            break;

        case deleteChord:
            deleteChordEditPreviewToken (index);
            break;

        case removeAllChords:
            removeAllChordsFromDraft();
            break;

        default:
            break;
    }
}

// Checks the mode and the draft again, since either may have changed while the menu was open. Only
// the tokens are cleared here, after which the draft is shown with no chord open because none is
// left to edit.
void CadrelleEditor::removeAllChordsFromDraft()
{
    if (isFollower() || ! chordEditDraftActive)
        return;

    chordEditDraftTokens.clear();
    showDraftWithNoChordOpen ("Status: All chords removed from draft");
}
