/*
 * Runs the window's timers and carries the processor's changes to the widgets. A working tick
 * first follows the playing section, then mirrors single values, then takes over replaced states,
 * and last updates the status line, the timeline and the section row. Three records spare repeated
 * work: lastPollKey decides whether a tick does anything, pollCache holds the values last
 * mirrored, and lastTimelineFeed names the chords last shown. animatePlayhead is separate from
 * this path and repaints only the areas the playhead touches.
 */
#include "CadrelleEditor.h"

#include "editor/PlayheadAnimation.h"
#include "look/CadrelleUiColours.h"

#include <utility>

// The window follows the processor through one 33 ms poll: the processor never calls it. A
// tick first reads a key of lock-free values; when nothing in it moved, the tick ends there,
// so an idle window costs one comparison. Otherwise the tick compares the processor's values
// with the mirror it keeps and touches only the widgets whose value moved.

namespace
{
    constexpr int leaderCheckIntervalMs = 250;
}

using SectionMode::clampSelection;

// Timer 1 keeps running. Timers 2 to 4 are one-shot and are stopped before their work, so that
// work can start the same timer again without having it stopped straight afterwards.
void CadrelleEditor::timerCallback (int timerId)
{
    switch (timerId)
    {
        case 1: pollProcessor(); break;
        case 2: stopTimer (2); submitTypedProgressionWhenDue(); break;
        case 3: stopTimer (3); runChordHold(); break;
        case 4: stopTimer (4); advanceSuggestionAudition(); break;
        default: break;
    }
}

bool CadrelleEditor::hasActiveExternalLeaderThrottled()
{
    // The leader's record is a file: reading it on every tick would put disk reads into an
    // idle window.
    const auto now = juce::Time::getMillisecondCounter();

    // The unsigned difference stays right when the counter wraps: from 4294967290 to 10 it gives
    // 16. Clearing leaderCheckDone forces a read on the next call, whatever the time.
    if (! leaderCheckDone || now - lastLeaderCheckMs >= (juce::uint32) leaderCheckIntervalMs)
    {
        outsideLeaderSeen = processorRef.hasActiveExternalLeader();
        lastLeaderCheckMs = now;
        leaderCheckDone = true;
    }

    return outsideLeaderSeen;
}

// Collects the values whose change wakes the poll. A widget that shows a value missing here is
// updated only when something else in the key moves, so a new display needs its value added.
CadrelleEditor::PollKey CadrelleEditor::readPollKey()
{
    auto& p = processorRef;
    PollKey key;

    key.stateRevision = p.getStateRevision();
    key.publishedBanks = p.getPublishedBankCount();
    key.projectApplyCount = p.portableProjectApplyCount.load();
    key.stateReplacements = p.getStateReplacementCount();
    key.updateNotices = updateNoticeCount;
    key.playing = p.hostPlaying.load();
    // While the host is stopped, the indexes and the countdown are fixed at -1, so leftover values
    // from the last playback cannot wake an idle window.
    key.playingIndex = key.playing ? p.playingSectionIndex.load() : -1;
    key.nextIndex = key.playing ? p.upcomingSectionIndex.load() : -1;
    key.barsToNext = key.playing ? barsUntilNextSection (p.beatsUntilSectionEnd.load()) : -1;
    key.syncMode = (int) p.getSyncMode();
    key.selectorStep = p.getActiveSectionParameterIndex();
    key.hoveredChord = pianoRoll.hoveredChordIndex;
    key.viewedSection = sectionRow.selectedIndex;
    key.compilePending = p.isRecompilePending();
    key.notesSounding = p.chordNotesSounding.load();
    key.outsideLeader = hasActiveExternalLeaderThrottled();
    // Time alone changes this value. It wakes the tick after a message's hold has run out, and
    // that tick lets updateTransportDisplay bring the compile state back.
    key.holdPassed = statusHoldHasPassed();
    key.popoverVisible = chordEditPopover.isVisible();
    key.draftShown = chordEditDraftActive;
    return key;
}

void CadrelleEditor::pollProcessor()
{
    // Runs before the key is read, because the sync can change the selected section, which is part
    // of the key.
    if (firstPollPending)
    {
        firstPollPending = false;
        syncFromProcessor (Refresh::asStored);
    }

    const auto key = readPollKey();

    if (lastPollKeyValid && key == lastPollKey)
        return;

    // Stored before the work below. If that work changes a value in the key, the next tick sees
    // the difference and makes another pass, and the change is not mistaken for one already
    // handled.
    lastPollKey = key;
    lastPollKeyValid = true;

    autoAdvanceButton.setToggleState (processorRef.isAutoAdvanceParameterSelected(), juce::dontSendNotification);
    // Comes before mirrorChangedHostValues, so that a selection made here can be noticed and
    // synced in the same tick.
    followPlayingSection();
    mirrorChangedHostValues();

    // A state replaced whole (a host restore, a leader's payload) is taken over whole.
    if (const auto replaced = processorRef.getStateReplacementCount(); replaced != pollCache.stateReplacements)
    {
        // Only the newest count is kept, so several replacements between two ticks end in one
        // sync.
        pollCache.stateReplacements = replaced;
        syncFromProcessor (Refresh::full);
    }

    if (const auto applied = processorRef.portableProjectApplyCount.load(); applied != pollCache.projectApplyCount)
    {
        // A chord edit belongs to the song it was opened on.
        pollCache.projectApplyCount = applied;
        closeChordProgressionEditorForAcceptedState();
        syncFromProcessor (Refresh::full);
        // Posted after the sync, and before updateTransportDisplay, which respects the message's
        // hold.
        showStatus ("Status: Updated by Varnik MCP", CadrelleUiColours::colorAccentText());
    }

    updateTransportDisplay();

    // Read first: once nothing waits to compile, the chords fed now are the song's own.
    const auto songCompiled = ! processorRef.isRecompilePending();
    feedTimelineViews();

    // Clears a request the feed did not use, as when the feed equalled the last one and returned
    // early. Left standing, it would end a hover at some later, unrelated change of chords.
    if (songCompiled)
        hoverEndsWithShownChords = false;

    // The index is -1 while the host is stopped, which the section row and the chip below both
    // take as nothing playing.
    const auto playing = processorRef.hostPlaying.load();
    const auto playingIndex = playing ? processorRef.getActiveSectionIndex() : -1;
    pianoRoll.hostPlaying = playing;
    updateShimmerControlsEnabledState();

    if (! isFollower() && pianoRoll.hoveredChordIndex >= 0)
    {
        pianoRollHintLabel.setText (pianoRoll.getHoveredChordTip(), juce::dontSendNotification);
        dockTipLabel.setText (chordHoverTip, juce::dontSendNotification);
    }
    else
    {
        pianoRollHintLabel.setText ({}, juce::dontSendNotification);
    }

    updateSectionRowPlayback (playingIndex);
    updateSectionNameLabel();
    updatePlayingSectionChip (playingIndex);
}

void CadrelleEditor::followPlayingSection()
{
    // An open draft or text panel belongs to the section on screen: the view waits for it.
    if (chordEditDraftActive || chordEditPopover.isVisible() || progressionPanel.isVisible())
        return;

    const auto active = processorRef.isAutoAdvanceParameterSelected() && processorRef.hostPlaying.load()
                            ? processorRef.getActiveSectionIndex()
                            : -1;

    // Forgetting the last index here means that the next start is followed again, even when it
    // begins in the same section as before.
    if (active < 0)
    {
        pollCache.lastFollowedPlayingIndex = -1;
        return;
    }

    // The view moves once for each change of the playing section. If section 2 plays and the user
    // opens section 0, the view stays on 0 until another section starts.
    if (active == pollCache.lastFollowedPlayingIndex)
        return;

    pollCache.lastFollowedPlayingIndex = active;
    int sectionCount = 0, selected = -1;
    processorRef.readStoredState ([&] (const CadrelleProcessor::PersistentState& state)
    {
        sectionCount = state.sections.size();
        selected = clampSelection (state.selectedSectionViewIndex, sectionCount);
    });

    // The playing index can lie beyond the stored chain, so it is checked first. Only the
    // processor's selection changes here; the widgets follow when mirrorChangedHostValues finds
    // the index moved.
    if (active < sectionCount && active != selected)
        processorRef.selectSection (active);
}

// Finds what moved by comparing with pollCache and refreshes only that. Leadership is settled
// first, since stepping down changes the sync mode that the later comparison uses.
void CadrelleEditor::mirrorChangedHostValues()
{
    auto mode = (int) processorRef.getSyncMode();
    const auto leftLeadership = pollCache.syncMode == (int) InstanceSync::Mode::leader && mode != pollCache.syncMode;

    // A leader that just stepped down asks the leader file now, not at its next quarter second.
    if (leftLeadership)
        leaderCheckDone = false;

    const auto outsideLeader = hasActiveExternalLeaderThrottled();
    const auto outputMode = juce::isPositiveAndBelow (processorRef.activeOutputLayerMode.load(), 7) ? processorRef.activeOutputLayerMode.load() : 0;
    bool bassLegato = false, bodyLegato = false, shimmerLegato = false;
    int bodyVoicing = 0, shimmerVoicing = 0, selected = -1;

    processorRef.readStoredState ([&] (const CadrelleProcessor::PersistentState& state)
    {
        bassLegato = state.bassLegato;
        bodyLegato = state.bodyLegato;
        shimmerLegato = state.shimmerLegato;
        bodyVoicing = state.bodyVoicing;
        shimmerVoicing = state.shimmerVoicing;
        selected = clampSelection (state.selectedSectionViewIndex, state.sections.size());
    });

    // The instance's own heartbeat or publish may see the take-over first and step down by
    // itself; the user is told either way.
    const auto wasLeader = mode == (int) InstanceSync::Mode::leader || (leftLeadership && mode == (int) InstanceSync::Mode::off);

    if (wasLeader && outsideLeader)
    {
        if (mode == (int) InstanceSync::Mode::leader)
            processorRef.setSyncMode (InstanceSync::Mode::off);

        // Read back from the processor, so the comparison with the cache uses the mode that is
        // really in force after stepping down.
        mode = (int) processorRef.getSyncMode();
        showStatus ("Status: Sync leadership was taken over", CadrelleUiColours::colorWarningText());
    }

    if (selected != pollCache.selectedSectionIndex)
    {
        // The full sync sets these widgets and fills pollCache, so the single comparisons below
        // are not needed. They would also work with values read before the sync.
        syncFromProcessor (Refresh::full);
        return;
    }

    if (mode != pollCache.syncMode || outsideLeader != pollCache.outsideLeader)
    {
        // Either value can change which controls may be used, so the buttons and the shared
        // editing controls are refreshed together for both.
        updateSyncModeButtons ((InstanceSync::Mode) mode);
        updateSharedEditingControlsForSyncMode();
        pollCache.syncMode = mode;
        pollCache.outsideLeader = outsideLeader;
    }

    if (outputMode != pollCache.outputLayerMode)
    {
        syncOutputLayerButtons ((CadrelleProcessor::OutputLayerMode) outputMode, OutputLayerSync::buttonsOnly);
        applyPianoRollLayerMode();
        refreshMidiExportTooltips();
        pollCache.outputLayerMode = outputMode;
    }

    auto sectionChanged = false;

    if (bassLegato != pollCache.bassLegato || bodyLegato != pollCache.bodyLegato || shimmerLegato != pollCache.shimmerLegato)
    {
        syncLegatoButtonFromState (processorRef.captureCurrentState());
        pollCache.bassLegato = bassLegato;
        pollCache.bodyLegato = bodyLegato;
        pollCache.shimmerLegato = shimmerLegato;
        sectionChanged = true;
    }

    // The tuples carry pointers, so one loop body can update the right cache entry and box. A
    // voicing value of 0 selects id 1, the same offset as in syncFromProcessor.
    for (auto [value, cached, combo] : { std::tuple { bodyVoicing, &pollCache.bodyVoicing, &bodyVoicingCombo },
                                         std::tuple { shimmerVoicing, &pollCache.shimmerVoicing, &shimmerVoicingCombo } })
    {
        if (value == *cached)
            continue;

        if (combo->getSelectedId() != value + 1)
            combo->setSelectedId (value + 1, juce::dontSendNotification);

        syncArrangementKnobsFromComboBoxes();
        *cached = value;
        sectionChanged = true;
    }

    pollCache.selectedSectionIndex = selected;

    // The processor stored a host's legato or voicing in the selected section already; the
    // row only takes its copy.
    if (sectionChanged)
        giveSectionRowChain (processorRef.getSectionChain());
}

// Looks up the section on screen, not the one playing. The result is null when there is no active
// bank, and callers have to handle that.
Compiled::SnapshotPtr CadrelleEditor::viewedSectionSnapshot() const
{
    const auto bank = processorRef.getActiveBank();
    return bank != nullptr ? bank->snapshotFor (sectionRow.selectedIndex) : nullptr;
}

// Gives the mode the piano roll draws, which can differ from the stored one. It is 0 during a
// chord edit, for a value outside the range, and for a Shimmer mode in a section without Shimmer
// notes; other modes pass unchanged.
int CadrelleEditor::pianoRollLayerMode() const
{
    if (chordEditPopover.isVisible() || chordEditDraftActive)
        return 0;

    const auto mode = processorRef.activeOutputLayerMode.load();

    if (! juce::isPositiveAndBelow (mode, CadrelleProcessor::numOutputLayerModes))
        return 0;

    using Mode = CadrelleProcessor::OutputLayerMode;
    const auto withShimmer = mode == (int) Mode::shimmer || mode == (int) Mode::bassShimmer || mode == (int) Mode::bodyShimmer;
    return withShimmer && ! currentProgressionHasShimmerOutput() ? 0 : mode;
}

void CadrelleEditor::applyPianoRollLayerMode()
{
    const auto mode = pianoRollLayerMode();

    // The early return lets several paths call this method freely without a new size calculation
    // and repaint each time.
    if (mode == pianoRoll.outputLayerMode)
        return;

    pianoRoll.outputLayerMode = mode;
    pianoRoll.recalculateSize();
    pianoRoll.repaint();
}

void CadrelleEditor::feedTimelineViews()
{
    // A draft on screen belongs to the chord edit; the compiled chords wait for it to close.
    if (chordEditDraftActive)
    {
        // A new feed has draftShown false, so this mark makes the next comparison fail. When the
        // draft closes, the compiled chords are therefore shown again even if their serial has not
        // changed.
        lastTimelineFeed.draftShown = true;
        return;
    }

    const auto snapshot = viewedSectionSnapshot();
    // The snapshot's serial and the layer mode stand for the content, which avoids comparing
    // chords. 0 is used when there is no snapshot, and the views are then given an empty list.
    const TimelineFeed feed { snapshot != nullptr ? snapshot->serial : 0, pianoRollLayerMode(), false };

    if (feed == lastTimelineFeed)
        return;

    lastTimelineFeed = feed;
    pianoRoll.shownSnapshot = snapshot;
    pianoRoll.setChords (snapshot != nullptr ? snapshot->parsedChords : std::vector<ChordData>());
    applyPianoRollLayerMode();

    // Taken from the roll after setChords, so the strip's timings belong to the chords the roll
    // now holds.
    progressionStrip.chordTimings = ProgressionStripComponent::timingsOf (pianoRoll.chords);

    progressionStrip.repaint();
    pianoRoll.recalculateSize();
    pianoRoll.repaint();

    // Reads and clears the flag in one step, so the hover ends once, when the chords of the
    // replaced song are fed.
    if (std::exchange (hoverEndsWithShownChords, false))
        setChordTimelineHoverIndex (-1, ChordTimelineHoverSource::none);
}

void CadrelleEditor::updateSectionRowPlayback (int playing)
{
    const auto rowCount = sectionRow.sections.size();
    // With 3 sections a playing index of 5 is held at 2, and -1 stays -1. An empty row counts as
    // one section, which keeps the upper limit at 0.
    const auto playingIndex = juce::jlimit (-1, juce::jmax (rowCount, 1) - 1, playing);
    const auto nextIndex = playing >= 0 && processorRef.hostPlaying.load() ? processorRef.upcomingSectionIndex.load() : -1;

    if (sectionRow.playingIndex != playingIndex || sectionRow.upNextIndex != nextIndex)
    {
        sectionRow.playingIndex = playingIndex;
        sectionRow.upNextIndex = nextIndex;
        sectionRow.repaint();
    }
}

void CadrelleEditor::updatePlayingSectionChip (int playing)
{
    const auto chain = processorRef.getSectionChain();
    // The chip is offered only when the playing section is another one than the section on screen,
    // and it gives way to following and to a hovered chord.
    const auto shown = juce::isPositiveAndBelow (playing, chain.size()) && playing != sectionRow.selectedIndex
                    && ! isFollower() && pianoRoll.hoveredChordIndex < 0;
    const auto text = shown ? chain[playing].name + " is playing. Show it" : juce::String();

    showPlayingSectionButton.setVisible (shown);

    // A hidden chip has an empty text, so this one comparison covers showing, hiding and a change
    // of the name. The layout runs only in those cases.
    if (showPlayingSectionButton.getButtonText() != text)
    {
        showPlayingSectionButton.setButtonText (text);
        showPlayingSectionButton.repaint();
        layoutChildren();
    }
}

void CadrelleEditor::animatePlayhead()
{
    // While the overlay is visible the playhead keeps its old position; the first call after it
    // closes jumps to the current one.
    if (chordJsonOverlay != nullptr && chordJsonOverlay->isVisible())
        return;

    PlaybackStatus::Values status;
    const auto now = juce::Time::getMillisecondCounterHiRes();
    const auto beats = processorRef.playbackStatus.read (status)
                           ? PlayheadAnimation::beatsInViewedSection (status, sectionRow.selectedIndex, now)
                           : -1.0;
    // Four beats make a bar here, so 6 beats are 1.5 bars. Any negative position becomes exactly
    // -1.0, so the equality test below also ends the calls early while there is no playhead to
    // show.
    const auto bars = beats >= 0.0 ? beats * 0.25 : -1.0;

    if (bars == pianoRoll.playheadBars)
        return;

    const PlayheadAnimation::Geometry geometry { pianoRoll.playheadOriginX, pianoRoll.pixelsPerBar, pianoRoll.totalBars, pianoRoll.playheadGeometryValid };

    // The areas depend on the old and the new position, since the old line has to be erased as
    // well. That is why playheadBars is overwritten only after this loop.
    for (const auto& area : PlayheadAnimation::repaintAreas (geometry, pianoRoll.getLocalBounds(), pianoRoll.playheadBars, bars))
        if (! area.isEmpty())
            pianoRoll.repaint (area);

    pianoRoll.playheadBars = bars;
}
