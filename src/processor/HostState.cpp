#include "CadrelleProcessor.h"
#include "HostParameterIds.h"
#include "state/AttributeFormState.h"
#include "state/HostStateBlock.h"
#include "state/PersistentStateTree.h"
#include "sync/InstanceSync.h"

void CadrelleProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Values the host set a moment ago belong in the document, also those set on the audio
    // thread that the host-change poll has not picked up yet.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        handleUpdateNowIfNeeded();
        applyHostChangesWaitingForMessageThread();
    }

    std::unique_ptr<juce::XmlElement> xml;

    {
        // Off the message thread the host's newest values may still wait to be taken up; the
        // parameters show them already, so the document holds them too. The state's node is
        // built here from the state itself, and what a restored document held that this version
        // does not know goes back in untouched.
        const juce::ScopedLock lock (stateLock);
        auto document = parameters.copyState();
        auto saved = persistentState;
        storeHostValuesWaitingForMessageThread (saved);
        CadrelleState::replacePersistentNodes (document, CadrelleState::makePersistentValueTree (saved));
        xml = document.createXml();

        if (xml != nullptr)
            unknownDocumentParts.addTo (*xml);
    }

    destData.reset();

    if (xml != nullptr)
        copyXmlToBinary (*xml, destData);
}

namespace
{
    /** What a block the host stored holds: its state, defaults for one that holds none, and the
        parts of its document this version does not know. */
    struct RestoredDocument
    {
        CadrelleState::PersistentState state;
        CadrelleState::UnknownDocumentParts unknownParts;
    };

    RestoredDocument documentFromHostBlock (const void* data, int sizeInBytes)
    {
        // The block comes from a project file: JUCE's own reader could hang, overflow the stack
        // or misread the length on what a file holds.
        const auto xml = CadrelleState::documentFromHostBlock (data, sizeInBytes);

        if (xml == nullptr)
            return {};

        // The old form's attributes are its state, which the next save writes in today's form.
        if (CadrelleState::isAttributeFormRoot (*xml))
            return { CadrelleState::persistentStateFromAttributeForm (*xml), {} };

        // Whatever the root is called, its state node is read; the parameters' own elements only
        // repeat values the state holds.
        const auto tree = juce::ValueTree::fromXml (*xml);

        if (! tree.isValid())
            return {};

        juce::StringArray knownParameters;

        for (const auto* id : HostParameterIds::all)
            knownParameters.add (id);

        return { CadrelleState::persistentStateFromValueTree (tree.getChildWithName (CadrelleState::persistentStateType)),
                 CadrelleState::UnknownDocumentParts::of (*xml, knownParameters) };
    }
}

void CadrelleProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto restored = documentFromHostBlock (data, sizeInBytes);

    // A restore keeps the running Sync Mode once the mode was set at run time, which may be one
    // the host set that still waits; the restore's last steps hand it to the instance sync.
    const bool syncModeWasSetAtRuntime = syncModeSetAtRuntime.load();

    if (instanceSync != nullptr)
        instanceSync->beginHostStateLoad();

    bool namesChanged;
    HostParameterWrites writes;

    {
        // A restore is the host's newest word on every value it set before: the values that wait
        // belong to the state being replaced, and every parameter takes the loaded value, written
        // in one step with the new state, so nothing is taken up between the two. A host may read
        // the parameters back the moment the restore returns; a switch under way pushes the mode
        // it ends in itself. The running sync fields are read in the same step, so a switch out of
        // Follower asked for before it finds no older state to bring back over this one.
        const juce::ScopedLock lock (stateLock);

        if (syncModeWasSetAtRuntime)
            preserveRuntimeSyncFields (restored.state);

        unknownDocumentParts = std::move (restored.unknownParts);
        namesChanged = replaceLiveState (restored.state);
        const auto keepSyncParameter = syncModeWasSetAtRuntime || (instanceSync != nullptr && instanceSync->isSwitchingMode());
        writes = writeHostParameterValuesLocked (keepSyncParameter ? std::nullopt : std::optional<int> (restored.state.syncMode), HostParameterSync::restored);
    }

    tellHostOfWrites (writes);
    finishLoadingStateOnMessageThread (syncModeWasSetAtRuntime ? LoadedSyncMode::keptRunning : LoadedSyncMode::fromTheState,
                                       namesChanged, SelectorPlacement::whereItStands);
}

void CadrelleProcessor::resetToPersistentState (const PersistentState& state, RuntimeSyncFields runtimeSyncFields)
{
    auto copy = state;
    const auto keep = runtimeSyncFields == RuntimeSyncFields::keep;

    if (keep)
        preserveRuntimeSyncFields (copy);

    const auto namesChanged = replaceLiveState (copy);
    finishLoadingStateOnMessageThread (keep ? LoadedSyncMode::keptRunning : LoadedSyncMode::fromTheState, namesChanged,
                                       SelectorPlacement::asTheStateSays);
}

bool CadrelleProcessor::bringBackPreFollowerState (const juce::String& syncInstanceId)
{
    bool namesChanged;
    HostParameterWrites writes;

    {
        // One step from the saved state's reading to the parameters' writes: a restore the host
        // makes meanwhile comes before it, and finds the saved state to carry, or after it.
        const juce::ScopedLock lock (stateLock);

        if (! persistentState.preFollowerState.isValid())
            return false;

        auto restored = persistentStateFromValueTree (persistentState.preFollowerState);
        restored.syncMode = (int) InstanceSync::Mode::off;
        restored.syncInstanceId = syncInstanceId;
        restored.preFollowerState = {};

        // The saved state is the plug-in's own, older than anything done since: no leader sets
        // the output layer, so the one in force is the instance's newest, and a value the host
        // set that waits is newer still, whatever the follower would have done with it.
        restored.outputLayerMode = persistentState.outputLayerMode;
        takeUpWaitingHostValuesInto (restored);

        namesChanged = replaceLiveState (restored);
        writes = writeHostParameterValuesLocked (std::nullopt, HostParameterSync::exact);
    }

    tellHostOfWrites (writes);
    finishLoadingStateOnMessageThread (LoadedSyncMode::fromTheState, namesChanged, SelectorPlacement::asTheStateSays);
    return true;
}

bool CadrelleProcessor::replaceLiveState (const PersistentState& state)
{
    bool namesChanged;

    {
        const juce::ScopedLock lock (stateLock);
        namesChanged = SectionMode::sectionNamesDiffer (persistentState.sections, state.sections);
        persistentState = state;
        ++stateReplacementCount;
        rebuildStateTreeLocked();
        activeOutputLayerMode = persistentState.outputLayerMode;
    }

    resetPlaybackBookkeeping();
    requestRecompile();
    return namesChanged;
}

void CadrelleProcessor::finishLoadingStateOnMessageThread (LoadedSyncMode syncMode, bool sectionNamesChanged, SelectorPlacement selector)
{
    const auto finish = [this, syncMode, sectionNamesChanged, selector]
    {
        if (syncMode == LoadedSyncMode::keptRunning)
        {
            // The running mode the state kept may be one the host set that still waits; the
            // instance sync takes it now, so it agrees with the state just loaded.
            applyWaitingSyncMode();

            // Off the message thread, the restore read the running mode before it stored the
            // state, and a switch may have ended in between in another mode (a Leader refused
            // because another instance leads, or a newer host value): the state names the mode
            // that is in force.
            if (instanceSync != nullptr)
                instanceSync->recordModeInForce();
        }
        else if (instanceSync != nullptr)
        {
            instanceSync->synchroniseModeFromProcessorState();

            if (getSyncMode() != InstanceSync::Mode::off)
                syncModeSetAtRuntime = true;
        }

        // A section the host picked after its restore placed the selector is the host's newest.
        syncHostParameters (HostParameterSync::exact, selector);

        if (sectionNamesChanged)
            notifyHostOfSectionNames();

        publishSharedState();
    };

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        finish();
        return;
    }

    // Hosts may restore from another thread; these steps talk to the host and the other
    // instances, which belong to the message thread.
    juce::MessageManager::callAsync ([weakThis = juce::WeakReference<CadrelleProcessor> (this), finish]
                                     {
                                         if (weakThis != nullptr)
                                             finish();
                                     });
}

void CadrelleProcessor::resetPlaybackBookkeeping()
{
    // A new state may reuse nothing of what the audio thread knew about the old one's playback.
    playingSectionIndex = -1;
    pendingNextSection = -1;
    previousPpq = -1.0;
    lastSnapshotSerial = 0;
}
