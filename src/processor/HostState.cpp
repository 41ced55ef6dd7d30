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
        // Off the message thread the host's newest values may still wait to be taken up; the
        // parameters show them already, so the document holds them too. The node is built from
        // the state itself.
        const juce::ScopedLock lock (stateLock);
        auto document = parameters.copyState();
        auto saved = persistentState;
        storeHostValuesWaitingForMessageThread (saved);
        CadrelleState::replacePersistentNodes (document, CadrelleState::makePersistentValueTree (saved));
        xml = document.createXml();
    }

    destData.reset();

    if (xml != nullptr)
        copyXmlToBinary (*xml, destData);
}

namespace
{
    /** The state a block the host stored holds; defaults for one that holds none. */
    CadrelleState::PersistentState stateFromHostBlock (const void* data, int sizeInBytes)
    {
        // The block comes from a project file: JUCE's own reader could hang, overflow the stack
        // or misread the length on what a file holds.
        const auto xml = CadrelleState::documentFromHostBlock (data, sizeInBytes);

        if (xml == nullptr)
            return {};

        if (CadrelleState::isAttributeFormRoot (*xml))
            return CadrelleState::persistentStateFromAttributeForm (*xml);

        // Whatever the root is called, its state node is read; the parameters' own elements only
        // repeat values the state holds.
        const auto tree = juce::ValueTree::fromXml (*xml);
        return tree.isValid() ? CadrelleState::persistentStateFromValueTree (tree.getChildWithName (CadrelleState::persistentStateType))
                              : CadrelleState::PersistentState();
    }
}

void CadrelleProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto loaded = stateFromHostBlock (data, sizeInBytes);

    // A restore keeps the running Sync Mode once the mode was set at run time, which may be one
    // the host set that still waits; the restore's last steps hand it to the instance sync.
    const bool syncModeWasSetAtRuntime = syncModeSetAtRuntime.load();

    if (syncModeWasSetAtRuntime)
        preserveRuntimeSyncFields (loaded);

    if (instanceSync != nullptr)
        instanceSync->beginHostStateLoad();

    bool namesChanged;
    HostParameterWrites writes;

    {
        // A restore is the host's newest word on every value it set before: the values that wait
        // belong to the state being replaced, and every parameter takes the loaded value, agreed
        // in one step with the new state, so nothing is taken up between the two. A host may read
        // the parameters back the moment the restore returns; a switch under way pushes the mode
        // it ends in itself.
        const juce::ScopedLock lock (stateLock);
        namesChanged = replaceLiveState (loaded);
        const auto keepSyncParameter = syncModeWasSetAtRuntime || (instanceSync != nullptr && instanceSync->isSwitchingMode());
        writes = agreeHostParameterValuesLocked (keepSyncParameter ? std::nullopt : std::optional<int> (loaded.syncMode), HostParameterSync::restored);
    }

    writeHostParameterValues (writes);
    finishLoadingStateOnMessageThread (! syncModeWasSetAtRuntime, namesChanged, true);
}

void CadrelleProcessor::resetToPersistentState (const PersistentState& state, bool keepRuntimeSyncFields)
{
    auto copy = state;

    if (keepRuntimeSyncFields)
        preserveRuntimeSyncFields (copy);

    const auto namesChanged = replaceLiveState (copy);
    finishLoadingStateOnMessageThread (! keepRuntimeSyncFields, namesChanged, false);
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

void CadrelleProcessor::finishLoadingStateOnMessageThread (bool synchroniseSyncMode, bool sectionNamesChanged, bool selectorPlaced)
{
    const auto finish = [this, synchroniseSyncMode, sectionNamesChanged, selectorPlaced]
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

        // A section the host picked after its restore placed the selector is the host's newest.
        syncHostParameters (HostParameterSync::exact, ! selectorPlaced);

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
