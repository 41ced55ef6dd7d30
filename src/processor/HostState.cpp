#include "CadrelleProcessor.h"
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
        // Off the message thread the host's newest values may still wait in their slots; the
        // parameters show them already, so the document holds them too.
        const juce::ScopedLock lock (stateLock);
        auto document = parameters.copyState();
        auto saved = persistentState;

        if (storeHostValuesWaitingForMessageThread (saved))
            CadrelleState::replacePersistentNodes (document, CadrelleState::makePersistentValueTree (saved));
        xml = document.createXml();
    }

    destData.reset();

    if (xml != nullptr)
        copyXmlToBinary (*xml, destData);
}

void CadrelleProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Values the host parked belong to the state being replaced, except a Sync Mode once the mode
    // was set at run time: a restore then keeps the running mode, and that value already is it.
    // It stays waiting, and the restore's last steps hand it to the instance sync.
    const bool syncModeWasSetAtRuntime = syncModeSetAtRuntime.load();

    for (auto* slot : { &pendingOutputLayerMode, &pendingBassLegato, &pendingBodyLegato,
                        &pendingShimmerLegato, &pendingBodyVoicing, &pendingShimmerVoicing })
        slot->store (-1);

    if (! syncModeWasSetAtRuntime)
        pendingSyncMode = -1;

    if (instanceSync != nullptr)
        instanceSync->beginHostStateLoad();

    // The block comes from a project file: JUCE's own reader could hang, overflow the stack or
    // misread the length on what a file holds.
    const auto xml = CadrelleState::documentFromHostBlock (data, sizeInBytes);

    if (xml != nullptr && CadrelleState::isAttributeFormRoot (*xml))
    {
        resetToPersistentState (CadrelleState::persistentStateFromAttributeForm (*xml), syncModeWasSetAtRuntime);
        return;
    }

    const auto tree = xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();

    if (! tree.isValid())
    {
        resetToPersistentState (PersistentState(), syncModeWasSetAtRuntime);
        return;
    }

    {
        // Whatever the root was called, the tree stays this document's type, so the next save
        // writes a document this reader knows.
        juce::ValueTree document (CadrelleState::stateDocumentType);
        document.copyPropertiesAndChildrenFrom (tree, nullptr);

        const juce::ScopedLock lock (stateLock);
        const ThreadsPushingHostValues::ScopedPush pushing (threadsPushingHostValues);
        parameters.replaceState (document);
    }

    auto state = persistentStateFromValueTree (tree.getChildWithName (CadrelleState::persistentStateType));

    if (syncModeWasSetAtRuntime)
        preserveRuntimeSyncFields (state);

    {
        const juce::ScopedLock lock (stateLock);
        persistentState = std::move (state);
        ++stateReplacementCount;
        activeOutputLayerMode = persistentState.outputLayerMode;
        rebuildStateTreeLocked();
    }

    resetPlaybackBookkeeping();
    requestRecompile();
    finishLoadingStateOnMessageThread (! syncModeWasSetAtRuntime, false);
}

void CadrelleProcessor::resetToPersistentState (const PersistentState& state, bool keepRuntimeSyncFields)
{
    auto copy = state;

    if (keepRuntimeSyncFields)
        preserveRuntimeSyncFields (copy);

    bool namesChanged;

    {
        const juce::ScopedLock lock (stateLock);
        namesChanged = SectionMode::sectionNamesDiffer (persistentState.sections, copy.sections);
        persistentState = std::move (copy);
        ++stateReplacementCount;
        rebuildStateTreeLocked();
        activeOutputLayerMode = persistentState.outputLayerMode;
    }

    resetPlaybackBookkeeping();
    requestRecompile();
    finishLoadingStateOnMessageThread (! keepRuntimeSyncFields, namesChanged);
}

void CadrelleProcessor::finishLoadingStateOnMessageThread (bool synchroniseSyncMode, bool sectionNamesChanged)
{
    const auto finish = [this, synchroniseSyncMode, sectionNamesChanged]
    {
        if (! synchroniseSyncMode)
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

        syncHostParametersFromProcessorState (HostParameterSync::exact);

        if (sectionNamesChanged)
            notifyHostOfSectionNames();

        publishSharedState();
    };

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        finish();
        return;
    }

    // A host may read the parameters back the moment the restore returns, so they take the
    // loaded values now. The state already carries the sync mode that will be in force.
    const auto loaded = copyPersistentState();
    pushHostParameterValues (loaded, loaded.syncMode, HostParameterSync::exact);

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
