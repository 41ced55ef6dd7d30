/*
 * Holds the edits and reads of the processor's persistentState, which stateLock guards. An edit
 * changes the state under the lock and finishes with rebuildStateTreeLocked, which raises the
 * revision and refreshes the caches that other code reads without the lock. Once the lock is
 * released, the edit does whichever follow-up steps it needs: queue a section, move the section
 * selector, ask for a recompile, tell the host, publish to other instances. Sections and live
 * settings are separate copies of the same values, and the last two functions convert between
 * them.
 */
#include "CadrelleProcessor.h"
#include "CadrelleSectionParameter.h"
#include "state/PersistentStateTree.h"
#include "state/SectionNames.h"
#include "state/SectionsForProject.h"
#include "state/SongScale.h"
#include "sync/InstanceSync.h"

namespace
{
    using SectionMode::clampSelection;
}

//==============================================================================
void CadrelleProcessor::rebuildStateTreeLocked()
{
    // Call this with stateLock held, after the edit is complete: the new revision tells pollers
    // such as the MCP bridge that the state differs, and the caches below are taken from the state
    // as it stands now.
    ++stateRevision;
    hostParameters.settleAll();
    selectedSectionIndexCache = clampSelection (persistentState.selectedSectionViewIndex, persistentState.sections.size());
    sectionCountCache = persistentState.sections.size();
}

void CadrelleProcessor::requestRecompile()
{
    // The count goes up before the wake, so the woken thread can already see that there is a new
    // request.
    ++recompileRevision;
    generationThread.wake();
}

void CadrelleProcessor::notifyHostOfSectionNames()
{
    // The section selector's steps and texts are the section names.
    updateHostDisplay (ChangeDetails().withParameterInfoChanged (true));
}

void CadrelleProcessor::publishSharedState()
{
    if (instanceSync != nullptr)
        instanceSync->publishSharedState();
}

// Returns the section to queue, or -1 for none. With four sections, selector positions 0 to 3 name
// sections and 4 means Auto-Advance, so selecting section 2 gives 2 while the selector stands at
// 1, and -1 while it stands at 4.
int CadrelleProcessor::requestForSelectedSection (int selectedIndex) const
{
    if (sectionParameter == nullptr)
        return selectedIndex;

    // On a section step playback loops that section, so the new one follows at its end; on
    // Auto-Advance playback follows the timeline and takes no request.
    return sectionParameterIndex() < getSectionChain().size() ? selectedIndex : -1;
}

//==============================================================================
void CadrelleProcessor::setProgression (const juce::String& text)
{
    {
        const juce::ScopedLock lock (stateLock);
        persistentState.progression = text;
        rebuildStateTreeLocked();
    }

    requestRecompile();
    publishSharedState();
}

// Replaces the chain but leaves the live settings alone: the selection is only limited to the new
// length, and no section is applied. Use commitSectionChain to choose a selection or load its
// settings.
void CadrelleProcessor::setSectionChain (const SectionMode::SectionChain& chain)
{
    bool namesChanged;
    int selected;

    {
        const juce::ScopedLock lock (stateLock);
        // Has to be compared before the next line overwrites the old names.
        namesChanged = SectionMode::sectionNamesDiffer (persistentState.sections, chain);
        persistentState.sections = chain;
        persistentState.selectedSectionViewIndex = clampSelection (persistentState.selectedSectionViewIndex, chain.size());
        rebuildStateTreeLocked();
        selected = clampSelection (persistentState.selectedSectionViewIndex, persistentState.sections.size());
    }

    // From here on the lock is free, so other threads can reach the state while the parameter and
    // the host are dealt with.
    setActiveSectionParameterFromProcessor (selected);

    if (namesChanged)
        notifyHostOfSectionNames();

    // A queued index referred to the old chain and could name a different section, or none, in the
    // new one.
    pendingNextSection = -1;
    requestRecompile();
    publishSharedState();
}

// Replaces chain and selection in one locked step, so no reader sees the new chain with the old
// selection. With SelectedSection::apply, the selected section's values also overwrite the live
// settings; an empty chain has nothing to apply.
void CadrelleProcessor::commitSectionChain (const SectionMode::SectionChain& chain, int selectedIndex, SelectedSection selectedSection)
{
    bool namesChanged;
    int selected;
    auto applied = false;

    {
        const juce::ScopedLock lock (stateLock);
        namesChanged = SectionMode::sectionNamesDiffer (persistentState.sections, chain);
        persistentState.sections = chain;
        selected = clampSelection (selectedIndex, chain.size());
        persistentState.selectedSectionViewIndex = selected;

        if (selectedSection == SelectedSection::apply && selected >= 0)
        {
            // Reads from the stored chain, so the assignment above must come first.
            applySectionToState (persistentState, persistentState.sections[selected]);
            applied = true;
        }

        rebuildStateTreeLocked();
    }

    // Asked before the selector is set below, so the answer rests on where the selector stood when
    // the selection was made.
    pendingNextSection = requestForSelectedSection (selected);
    setActiveSectionParameterFromProcessor (selected);

    if (namesChanged)
        notifyHostOfSectionNames();

    requestRecompile();

    // Without an applied section the live settings kept their values, and the host parameters have
    // nothing to catch up with.
    if (applied)
        syncHostParametersFromProcessorState (HostParameterSync::discrete);

    publishSharedState();
}

void CadrelleProcessor::commitImportedSectionChain (const SectionMode::SectionChain& chain, int selectedIndex)
{
    // The caller's chain is const, and both fitting and scale adoption work on the chain they are
    // given, hence the copy.
    auto adopted = chain;
    CadrelleState::fitSectionsToProject (adopted);

    {
        // The song's root and scale are passed straight from persistentState, so this needs the
        // lock. The revision is not raised here, because commitSectionChain does that right
        // afterwards for both steps.
        const juce::ScopedLock lock (stateLock);
        SectionMode::adoptSongScaleFromSections (adopted, persistentState.songRootKey, persistentState.songScaleName,
                                                 SectionMode::BlankSections::followTheSong);
    }

    commitSectionChain (adopted, selectedIndex, SelectedSection::apply);
}

// Selecting loads the section: its values replace the live settings, so edits not stored in a
// section are overwritten. It then queues the section where playback takes requests, recompiles
// and updates the host. An out-of-range index is limited first.
void CadrelleProcessor::selectSection (int index)
{
    int selected;

    {
        const juce::ScopedLock lock (stateLock);
        selected = clampSelection (index, persistentState.sections.size());
        persistentState.selectedSectionViewIndex = selected;

        if (selected >= 0)
            applySectionToState (persistentState, persistentState.sections[selected]);

        rebuildStateTreeLocked();
    }

    pendingNextSection = requestForSelectedSection (selected);
    setActiveSectionParameterFromProcessor (selected);
    requestRecompile();
    syncHostParametersFromProcessorState (HostParameterSync::discrete);
    publishSharedState();
}

void CadrelleProcessor::markSelectedSection (int index)
{
    // Moves only the stored selection. Unlike selectSection it leaves the live settings, the
    // queue, the selector and the compiled music untouched.
    const juce::ScopedLock lock (stateLock);
    persistentState.selectedSectionViewIndex = clampSelection (index, persistentState.sections.size());
    rebuildStateTreeLocked();
}

// Stores the mode and moves the selector to match. With four sections, advancing puts it at 4, one
// past the last section; looping puts it on the playing section, or on 0 when the playing index is
// negative. No recompile is requested.
void CadrelleProcessor::setSectionPlaybackModeFromUi (SectionMode::SectionPlaybackMode mode)
{
    int sectionCount;

    {
        const juce::ScopedLock lock (stateLock);
        persistentState.sectionPlaybackMode = mode;
        rebuildStateTreeLocked();
        sectionCount = persistentState.sections.size();
    }

    pendingPlaybackMode = (int) mode;

    // The one road off Auto-Advance: the user turned it off.
    placeSectionParameter (mode != SectionMode::SectionPlaybackMode::loopSection ? sectionCount : juce::jmax (playingSectionIndex.load(), 0),
                           FromAutoAdvance::moves);
    publishSharedState();
}

void CadrelleProcessor::setMoodGeneratorVisible (bool visible)
{
    // The mood settings are stored with the project, so the revision must rise, but changing them
    // requests no recompile. The same goes for the two mood setters below.
    const juce::ScopedLock lock (stateLock);
    persistentState.moodVisible = visible;
    rebuildStateTreeLocked();
}

void CadrelleProcessor::setMoodGeneratorKeyId (int keyId)
{
    const juce::ScopedLock lock (stateLock);
    persistentState.moodKeyId = keyId;
    rebuildStateTreeLocked();
}

// Tabs 0 and 2 are kept and any other value becomes 1, so 5 is stored as 1.
void CadrelleProcessor::setSelectedArrangementVoiceTab (int tab)
{
    // Which controls the window shows: nothing to compile.
    const auto stored = tab == 0 || tab == 2 ? tab : 1;
    const juce::ScopedLock lock (stateLock);

    // Choosing the tab already shown must not raise the revision, or the project would look
    // changed to whoever polls it.
    if (persistentState.selectedArrangementVoiceTab != stored)
    {
        persistentState.selectedArrangementVoiceTab = stored;
        rebuildStateTreeLocked();
    }
}

void CadrelleProcessor::setMoodGeneratorSettings (int moodId, bool fifthOfFifth, bool tritone, bool chromaticMediant, bool slashChords, int bars)
{
    const juce::ScopedLock lock (stateLock);
    persistentState.moodId = moodId;
    persistentState.moodFifthOfFifth = fifthOfFifth;
    persistentState.moodTritone = tritone;
    persistentState.moodChromaticMediant = chromaticMediant;
    persistentState.moodSlashChords = slashChords;
    persistentState.moodBars = bars;
    rebuildStateTreeLocked();
}

// The pointer to member names the switch to write, which lets the setters below share one locked
// edit and recompile.
void CadrelleProcessor::setArrangementSwitch (bool PersistentState::*field, bool enabled)
{
    editStoredState ([field, enabled] (PersistentState& state) { state.*field = enabled; });
}

// The edit runs with stateLock held, so keep it short. The recompile is requested once the lock is
// released.
void CadrelleProcessor::editStoredState (const std::function<void (PersistentState&)>& edit)
{
    {
        const juce::ScopedLock lock (stateLock);
        edit (persistentState);
        rebuildStateTreeLocked();
    }

    requestRecompile();
}

void CadrelleProcessor::setArrangeBassAddOctave (bool enabled) { setArrangementSwitch (&PersistentState::arrangeBassAddOctave, enabled); }
void CadrelleProcessor::setArrangeBassAddFifth (bool enabled) { setArrangementSwitch (&PersistentState::arrangeBassAddFifth, enabled); }
void CadrelleProcessor::setArrangeBodyAddRoot (bool enabled) { setArrangementSwitch (&PersistentState::arrangeBodyAddRoot, enabled); }
void CadrelleProcessor::setArrangeBodyAddFifth (bool enabled) { setArrangementSwitch (&PersistentState::arrangeBodyAddFifth, enabled); }
void CadrelleProcessor::setArrangeBodyWithShimmer (bool enabled) { setArrangementSwitch (&PersistentState::arrangeBodyWithShimmer, enabled); }

//==============================================================================
CadrelleProcessor::PersistentState CadrelleProcessor::copyPersistentState() const
{
    const juce::ScopedLock lock (stateLock);
    return persistentState;
}

// The revision rises under this same lock, so the number returned belongs exactly to the copy. A
// caller can compare it later to learn whether the copy is out of date.
CadrelleProcessor::PersistentState CadrelleProcessor::copyPersistentState (juce::uint64& revision) const
{
    const juce::ScopedLock lock (stateLock);
    revision = stateRevision.load();
    return persistentState;
}

// Spares the copy by lending the state itself. The reference is guarded only during the call, so
// the reader must not keep it.
void CadrelleProcessor::readStoredState (const std::function<void (const PersistentState&)>& read) const
{
    const juce::ScopedLock lock (stateLock);
    read (persistentState);
}

SectionMode::SectionChain CadrelleProcessor::getSectionChain() const
{
    const juce::ScopedLock lock (stateLock);
    return persistentState.sections;
}

SectionMode::SectionData CadrelleProcessor::captureCurrentState() const
{
    return makeSectionDataFromState (copyPersistentState());
}

// While the host plays, the playing section wins. Otherwise selection and selector are weighed:
// with four sections and selection 1, selector 3 gives 3, and selector 4 (Auto-Advance) gives 1.
// With no selection, a selector at 0 still gives -1, as 0 is not taken as a choice.
int CadrelleProcessor::getActiveSectionIndex() const
{
    if (hostPlaying.load() && playingSectionIndex.load() >= 0)
        return playingSectionIndex.load();

    int sectionCount, selected;

    {
        const juce::ScopedLock lock (stateLock);
        sectionCount = persistentState.sections.size();
        selected = clampSelection (persistentState.selectedSectionViewIndex, sectionCount);
    }

    if (sectionCount <= 0 || sectionParameter == nullptr)
        return selected;

    const auto p = sectionParameterIndex();

    if (p >= sectionCount || p == selected)
        return selected;

    // Stopped, a selector that names another section wins, so host automation shows.
    return selected == -1 && p == 0 ? -1 : p;
}

bool CadrelleProcessor::isAutoAdvanceParameterSelected() const
{
    // The position after the last section stands for Auto-Advance. The count comes from the cache,
    // so no lock is needed.
    return sectionParameter != nullptr && sectionParameterIndex() >= sectionCountCache.load();
}

bool CadrelleProcessor::hasActiveExternalLeader() const
{
    return instanceSync != nullptr && instanceSync->hasActiveExternalLeader();
}

void CadrelleProcessor::preserveRuntimeSyncFields (PersistentState& state) const
{
    // Under the lock a state replacement holds, so a caller that replaces the state in the same
    // step reads the running mode as it stands at the replacement.
    const juce::ScopedLock lock (stateLock);
    const auto running = runningSyncMode();
    // The sync fields belong to this running instance and not to the incoming state, so whatever
    // that state carried is overwritten.
    state.syncMode = (int) running;
    state.syncInstanceId = persistentState.syncInstanceId;
    // A ValueTree is a shared handle, so createCopy is needed to keep later edits of one state out
    // of the other. Outside follower mode there is nothing to return to, and the field becomes an
    // invalid tree.
    state.preFollowerState = running == InstanceSync::Mode::follower && persistentState.preFollowerState.isValid()
                                 ? persistentState.preFollowerState.createCopy()
                                 : juce::ValueTree();
}

juce::ValueTree CadrelleProcessor::makePersistentValueTree (const PersistentState& state)
{
    return CadrelleState::makePersistentValueTree (state);
}

CadrelleProcessor::PersistentState CadrelleProcessor::persistentStateFromValueTree (const juce::ValueTree& tree)
{
    return CadrelleState::persistentStateFromValueTree (tree);
}

//==============================================================================
void CadrelleProcessor::applySectionToState (PersistentState& state, const SectionMode::SectionData& section)
{
    // Counterpart of makeSectionDataFromState: a setting added to one has to be added to the
    // other, or it is lost when a section is captured and selected again. Only the live settings
    // are written; the song's own root and scale stay as they are.
    state.progression = section.progression;
    state.bassVoicing = SectionMode::voicingIndexForName (section.bassVoicing);
    state.bodyVoicing = SectionMode::voicingIndexForName (section.bodyVoicing);
    state.shimmerVoicing = SectionMode::voicingIndexForName (section.shimmerVoicing);
    // Kept equal to the body voicing, so it must follow that assignment.
    state.inversionType = state.bodyVoicing;
    state.bassMotion = SectionMode::bassMotionIndexForName (section.bassMotion);
    // Section values are limited on the way in: a base octave of 9 becomes 8, and a layer octave
    // below of -7 becomes -5.
    state.baseOctave = juce::jlimit (0, 8, section.baseOctave);
    state.bassLegato = section.bassLegato;
    state.bodyLegato = section.bodyLegato;
    state.shimmerLegato = section.shimmerLegato;
    state.arrangeBassAddOctave = section.bassAddOctave;
    state.arrangeBassAddFifth = section.bassAddFifth;
    state.arrangeBodyAddRoot = section.bodyAddRoot;
    state.arrangeBodyAddFifth = section.bodyAddFifth;
    state.arrangeBodyWithShimmer = section.bodyWithShimmer;
    state.arrangeShimmerTopNoteEnabled = section.shimmerTopNote;
    state.arrangeShimmerColorNotesEnabled = section.shimmerColorNotes;
    state.bassOctave = juce::jlimit (-5, 5, section.bassOctave);
    state.bodyOctave = juce::jlimit (-5, 5, section.bodyOctave);
    state.shimmerOctave = juce::jlimit (-5, 5, section.shimmerOctave);
    state.currentScaleName = section.scale;
    state.currentRootKey = section.rootKey;
    state.currentOwnScale = section.ownScale;
    state.currentSuggestedBpm = section.suggestedBpm;
}

SectionMode::SectionData CadrelleProcessor::makeSectionDataFromState (const PersistentState& state)
{
    SectionMode::SectionData section;
    // The live settings carry no section name, so the chain supplies the next automatic one.
    section.name = state.sections.nextAutoName();
    section.progression = state.progression;
    // Sections keep voicings and bass motion as names while the state keeps indices, so both
    // directions have to go through the SectionMode lookups.
    section.bodyVoicing = SectionMode::voicingNameForIndex (state.bodyVoicing);
    // Repeats the body voicing, so it has to come after the line that sets it.
    section.voicing = section.bodyVoicing;
    section.bassVoicing = SectionMode::voicingNameForIndex (state.bassVoicing);
    section.shimmerVoicing = SectionMode::voicingNameForIndex (state.shimmerVoicing);
    section.bassMotion = SectionMode::bassMotionNameForIndex (state.bassMotion);
    section.baseOctave = state.baseOctave;
    section.bassLegato = state.bassLegato;
    section.bodyLegato = state.bodyLegato;
    section.shimmerLegato = state.shimmerLegato;
    section.bassAddOctave = state.arrangeBassAddOctave;
    section.bassAddFifth = state.arrangeBassAddFifth;
    section.bodyAddRoot = state.arrangeBodyAddRoot;
    section.bodyAddFifth = state.arrangeBodyAddFifth;
    section.bodyWithShimmer = state.arrangeBodyWithShimmer;
    section.shimmerTopNote = state.arrangeShimmerTopNoteEnabled;
    section.shimmerColorNotes = state.arrangeShimmerColorNotesEnabled;
    section.bassOctave = state.bassOctave;
    section.bodyOctave = state.bodyOctave;
    section.shimmerOctave = state.shimmerOctave;
    section.scale = state.currentScaleName;
    section.rootKey = state.currentRootKey;
    section.ownScale = state.currentOwnScale;
    section.suggestedBpm = state.currentSuggestedBpm;
    return section;
}
