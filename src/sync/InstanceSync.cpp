/*
 * Turns changes of one processor's shared content into file writes and keeps its stored sync
 * fields in step with the mode. A change sets dirty and starts a timer; its run needs a compiled
 * bank that matches the state, builds a snapshot, lets a worker turn it into text and writes the
 * result back on the message thread. Sequence numbers decide which snapshot is newest when several
 * paths produce one, and a one-entry cache spares a rebuild while state and bank stay the same.
 * Mode switches save the own song on entering Follower and restore it on leaving.
 */
#include "InstanceSync.h"

#include "io/JsonValues.h"
#include "NamedWorkerThread.h"
#include "io/AppDataFolder.h"
#include "io/JsonText.h"
#include "processor/CadrelleProcessor.h"

namespace InstanceSync
{
    namespace
    {
        juce::String compactJson (const juce::var& payload)
        {
            return varnik::json::write (payload, varnik::json::Layout::compact);
        }
    }

    // Members are initialised in the order they are declared: the persistent id comes before the
    // run id made from it, and the coordinator and publisher take the run id. Its fresh UUID tells
    // apart two processors loaded from one saved state, which share the persistent id.
    CadrelleInstanceSync::CadrelleInstanceSync (CadrelleProcessor& processorToSync)
        : processor (processorToSync)
        , persistentInstanceId (ensureProcessorInstanceId())
        , runId (persistentInstanceId + ":" + juce::Uuid().toString())
        , coordinator (defaultLeaderFile(), leaderLockName, {}, runId)
        , publisher (defaultSharedFolder(), runId)
    {
        // Raising the written revision here marks any build under way as older. With build 5 in
        // flight, this call takes 6, so result 5 is turned away in handleBuildResult and the
        // change is scheduled again.
        coordinator.provideSnapshot = [this]
        {
            raiseWrittenRevision (nextSequence());
            return currentSnapshot();
        };
        coordinator.applyLeaderSnapshot = [this] (const SharedSnapshot& snapshot) { applyFollowerSnapshot (snapshot); };
        coordinator.reportMode = [this] (Mode mode) { demoteLostLeader (mode); };

        publisher.provideSnapshot = coordinator.provideSnapshot;
        publisher.provideMode = [this] { return coordinator.getMode(); };
        publisher.requestPublish = [this] { requestPublishIfStale(); };
    }

    CadrelleInstanceSync::~CadrelleInstanceSync()
    {
        // Must go first: dropToOff below reports Off, and demoteLostLeader would take that for a
        // lost lead and overwrite the mode stored in the state.
        coordinator.reportMode = nullptr;
        stopTimer();
        cancelPendingUpdate();
        dirty = false;

        if (snapshotWorker != nullptr)
            snapshotWorker->removeAllJobs();

        publisher.stop();
        coordinator.dropToOff();
        // Build results already posted to the message thread hold a weak reference; from here on
        // they find null and do nothing.
        masterReference.clear();
        snapshotWorker.reset();
    }

    juce::File CadrelleInstanceSync::defaultLeaderFile()
    {
        return varnik::getAppDataFolder ("VARNIK/Cadrelle").getChildFile ("leader-sync.json");
    }

    juce::File CadrelleInstanceSync::defaultSharedFolder()
    {
        return varnik::getAppDataFolder ("VARNIK/Cadrelle/shared");
    }

    void CadrelleInstanceSync::startPublishing()
    {
        publisher.start();
    }

    //==============================================================================
    juce::String CadrelleInstanceSync::ensureProcessorInstanceId()
    {
        const juce::ScopedLock lock (processor.stateLock);

        if (processor.persistentState.syncInstanceId.isEmpty())
        {
            processor.persistentState.syncInstanceId = juce::Uuid().toString();
            processor.rebuildStateTreeLocked();
        }

        return processor.persistentState.syncInstanceId;
    }

    void CadrelleInstanceSync::updateProcessorSyncFields (Mode mode, PreFollowerState preFollowerState)
    {
        const juce::ScopedLock lock (processor.stateLock);
        processor.persistentState.syncMode = (int) mode;
        processor.persistentState.syncInstanceId = persistentInstanceId;

        if (preFollowerState == PreFollowerState::clear)
            processor.persistentState.preFollowerState = {};

        processor.rebuildStateTreeLocked();
    }

    // The old mode is left completely before the new one is tried, so a refused Leader ends in Off
    // and not back in the old mode.
    bool CadrelleInstanceSync::setMode (Mode requested)
    {
        const auto current = coordinator.getMode();

        if (requested == current)
            return true;

        const ScopedSwitch switching (*this, requested);

        // The own song comes back before Leader is tried: becoming leader takes a snapshot of the
        // processor, which would otherwise still hold the followed song.
        if (current == Mode::follower)
        {
            coordinator.dropToOff();
            restorePreFollowerState();
        }
        else if (current == Mode::leader)
        {
            coordinator.dropToOff();
            updateProcessorSyncFields (Mode::off, PreFollowerState::clear);
        }

        if (requested == Mode::off)
        {
            updateProcessorSyncFields (Mode::off, PreFollowerState::clear);
            return true;
        }

        if (requested == Mode::leader)
        {
            const auto ok = coordinator.setMode (Mode::leader);
            updateProcessorSyncFields (ok ? Mode::leader : Mode::off, PreFollowerState::clear);
            return ok;
        }

        // A value the host set before the switch was the host's word while the instance did not
        // follow: it goes into the state before the state is saved, not to a follower that would
        // send it back.
        processor.takeUpWaitingHostValues();

        // The saved tree names Off and holds no saved song of its own, so songs do not nest one
        // inside the next with each entry into Follower.
        auto saved = processor.copyPersistentState();
        saved.syncMode = (int) Mode::off;
        saved.syncInstanceId = persistentInstanceId;
        saved.preFollowerState = {};
        const auto savedTree = CadrelleProcessor::makePersistentValueTree (saved);

        {
            const juce::ScopedLock lock (processor.stateLock);
            processor.persistentState.preFollowerState = savedTree;
            processor.persistentState.syncInstanceId = persistentInstanceId;
            processor.rebuildStateTreeLocked();
        }

        // Comes after the save: on the message thread the coordinator polls at once and may hand
        // over the leader's song within this call, and that song would then be saved as the own
        // one.
        coordinator.setMode (Mode::follower);
        updateProcessorSyncFields (Mode::follower, PreFollowerState::keep);
        return true;
    }

    void CadrelleInstanceSync::restorePreFollowerState()
    {
        if (! processor.bringBackPreFollowerState (persistentInstanceId))
            updateProcessorSyncFields (Mode::off, PreFollowerState::clear);
    }

    void CadrelleInstanceSync::synchroniseModeFromProcessorState()
    {
        // A state from outside may carry another persistent id. The run id stays as built, since
        // the leader file knows this instance by it.
        persistentInstanceId = ensureProcessorInstanceId();
        const auto wanted = processor.copyPersistentState().syncMode;
        const auto mode = wanted == (int) Mode::leader ? Mode::leader : wanted == (int) Mode::off ? Mode::off : Mode::follower;

        if (mode == Mode::off)
        {
            coordinator.dropToOff();
            bool holdsPreFollowerState;

            {
                const juce::ScopedLock lock (processor.stateLock);
                holdsPreFollowerState = processor.persistentState.preFollowerState.isValid();
            }

            updateProcessorSyncFields (Mode::off, holdsPreFollowerState ? PreFollowerState::clear : PreFollowerState::keep);
            return;
        }

        if (coordinator.setMode (mode))
            updateProcessorSyncFields (mode, PreFollowerState::keep);
        else
            updateProcessorSyncFields (Mode::off, PreFollowerState::clear);
    }

    void CadrelleInstanceSync::recordModeInForce()
    {
        const auto mode = coordinator.getMode();

        if (processor.copyPersistentState().syncMode != (int) mode)
            updateProcessorSyncFields (mode, mode != Mode::follower ? PreFollowerState::clear : PreFollowerState::keep);
    }

    bool CadrelleInstanceSync::takeOverLeadership()
    {
        processor.syncModeSetAtRuntime = true;
        bool result;

        {
            const ScopedSwitch switching (*this, Mode::leader);

            if (coordinator.getMode() == Mode::follower)
            {
                coordinator.dropToOff();
                restorePreFollowerState();
            }

            // Already leading with no live rival succeeds without a new write. If a rival's lease
            // runs, the coordinator claims the file all the same.
            result = (coordinator.getMode() == Mode::leader && ! hasActiveExternalLeader())
                  || coordinator.takeOverLeadership();

            updateProcessorSyncFields (result ? Mode::leader : Mode::off, PreFollowerState::clear);
        }

        processor.syncHostParametersFromProcessorState (CadrelleProcessor::HostParameterSync::discrete);
        return result;
    }

    void CadrelleInstanceSync::demoteLostLeader (Mode mode)
    {
        // A switch drops to Off on its way and records the mode it ends in itself; a restore
        // may meanwhile have stored that mode, Leader, before the switch reached it. Only a fall
        // to Off outside a switch is a lost lead.
        if (isSwitchingMode() || mode != Mode::off || processor.copyPersistentState().syncMode != (int) Mode::leader)
            return;

        processor.syncModeSetAtRuntime = true;
        updateProcessorSyncFields (Mode::off, PreFollowerState::clear);
        processor.syncHostParametersFromProcessorState (CadrelleProcessor::HostParameterSync::discrete);
    }

    bool CadrelleInstanceSync::hasActiveExternalLeader() const
    {
        const auto header = coordinator.readLeaderFileHeader();
        return header.valid && header.leaseUntilMs >= juce::Time::currentTimeMillis() && header.leaderId != runId;
    }

    //==============================================================================
    void CadrelleInstanceSync::publishSharedState()
    {
        dirty = true;
        schedulePublish();
    }

    void CadrelleInstanceSync::schedulePublish()
    {
        // Off the message thread the request goes through the async updater, which comes back here
        // on the message thread. Changes there at 0, 100 and 200 ms share one run at about 300.
        auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

        if (messageManager != nullptr && ! messageManager->isThisTheMessageThread())
        {
            triggerAsyncUpdate();
            return;
        }

        // A running timer keeps its deadline: the first change of a burst sets it.
        if (! isTimerRunning())
            startTimer (publishDelayMs);
    }

    void CadrelleInstanceSync::handleAsyncUpdate()
    {
        if (dirty.load())
            schedulePublish();
    }

    void CadrelleInstanceSync::beginHostStateLoad()
    {
        // The loaded content is written some time later, so the stamp is set now and once more by
        // the first write after it, which clears this flag.
        contentStampPending = true;
        publisher.setContentStamp (juce::Time::currentTimeMillis());
    }

    CadrelleInstanceSync::SnapshotKey CadrelleInstanceSync::readSnapshotKey() const
    {
        auto bank = processor.getActiveBank();
        // Read before the return statement moves the bank away; no bank gives revision 0.
        const auto sourceRevision = bank != nullptr ? bank->compileRevision : 0;
        return { processor.stateRevision.load(), std::move (bank), sourceRevision };
    }

    void CadrelleInstanceSync::timerCallback()
    {
        stopTimer();

        if (! dirty.load())
            return;

        if (buildInFlight)
        {
            // The unsigned difference holds even when the millisecond counter wraps. After 5000 ms
            // a build counts as lost and a new one may start; a late result is then told apart by
            // its number.
            if (juce::Time::getMillisecondCounter() - buildStartMs <= buildGiveUpMs)
            {
                startTimer (bankRetryMs);
                return;
            }

            buildInFlight = false;
        }

        if (! waitForCompiledBank())
        {
            startTimer (bankRetryMs);
            return;
        }

        // Cleared before the key and the state are read, so a change arriving after this sets it
        // again. Clearing it later could lose that change.
        dirty = false;
        const auto key = readSnapshotKey();

        {
            const juce::ScopedLock lock (snapshotCacheLock);

            if (cacheValid && cachedKey == key)
            {
                // Copied under the lock but written outside it: writing takes the coordinator's
                // lock, which comes before this one in the nesting order.
                const auto cached = cachedSnapshot;
                const juce::ScopedUnlock unlock (snapshotCacheLock);
                writeSnapshot (cached, nextSequence());
                return;
            }
        }

        const auto sequence = nextSequence();
        auto snapshot = buildSnapshot();
        ++buildCount;
        buildInFlight = true;
        inFlightSequence = sequence;
        buildStartMs = juce::Time::getMillisecondCounter();

        if (snapshotWorker == nullptr)
            snapshotWorker = std::make_unique<NamedWorkerThread> ("Cadrelle shared state");

        snapshotWorker->addJob ([key, snapshot = std::move (snapshot), sequence, adapter = juce::WeakReference<CadrelleInstanceSync> (this)]() mutable
        {
            snapshot.payloadJson = compactJson (snapshot.payload);

            juce::MessageManager::callAsync ([key, snapshot = std::move (snapshot), sequence, adapter]() mutable
            {
                if (auto* target = adapter.get())
                    target->handleBuildResult (key, std::move (snapshot), sequence);
            });
        });
    }

    void CadrelleInstanceSync::handleBuildResult (const SnapshotKey& key, SharedSnapshot snapshot, juce::uint64 sequence)
    {
        // A late result of a build given up earlier must not clear the flag of a newer one.
        if (buildInFlight && inFlightSequence == sequence)
            buildInFlight = false;

        if (snapshot.payloadJson.isEmpty())
        {
            dirty = true;
            schedulePublish();
            return;
        }

        {
            const juce::ScopedLock lock (snapshotCacheLock);

            // Cached only if state and bank are still those the build began with; otherwise the
            // key might not describe the content.
            if (readSnapshotKey() == key)
            {
                cacheValid = true;
                cachedKey = key;
                cachedSnapshot = snapshot;
            }
        }

        if (sequence > writtenRevision.load())
        {
            writeSnapshot (snapshot, sequence);
            return;
        }

        // A newer snapshot was written or promised while this one was on its way.
        dirty = true;
        schedulePublish();
    }

    // Keeps the larger number whichever thread comes first: a failed exchange reloads current and
    // the loop checks again. With 7 stored, a call with 5 changes nothing.
    void CadrelleInstanceSync::raiseWrittenRevision (juce::uint64 sequence)
    {
        auto current = writtenRevision.load();

        while (current < sequence && ! writtenRevision.compare_exchange_weak (current, sequence))
        {
        }
    }

    void CadrelleInstanceSync::writeSnapshot (const SharedSnapshot& snapshot, juce::uint64 sequence)
    {
        raiseWrittenRevision (sequence);
        coordinator.publishLeaderSnapshotLocked (InstanceSyncCoordinator::LastPublished::replace, &snapshot);

        if (contentStampPending.exchange (false))
            publisher.setContentStamp (juce::Time::currentTimeMillis());

        publisher.publish (snapshot);

        // A call to provideSnapshot during the writes takes a higher number. If 8 was written
        // while 9 was promised, 8 may not be the newest content, so another run is due.
        if (writtenRevision.load() > sequence)
        {
            dirty = true;
            schedulePublish();
        }
    }

    // Builds on the calling thread with the cache lock held, so two callers do not build the same
    // snapshot twice. The key is read first: a change during the build leaves the cache under an
    // older key, and the next call misses and builds again.
    SharedSnapshot CadrelleInstanceSync::currentSnapshot()
    {
        const auto key = readSnapshotKey();
        const juce::ScopedLock lock (snapshotCacheLock);

        if (cacheValid && cachedKey == key)
            return cachedSnapshot;

        auto snapshot = buildSnapshot();
        snapshot.payloadJson = compactJson (snapshot.payload);
        cacheValid = true;
        cachedKey = key;
        cachedSnapshot = snapshot;
        return snapshot;
    }

    void CadrelleInstanceSync::requestPublishIfStale()
    {
        {
            const juce::ScopedLock lock (snapshotCacheLock);

            if (cacheValid && cachedKey == readSnapshotKey())
                return;
        }

        dirty = true;
        schedulePublish();
    }

    void CadrelleInstanceSync::flushPendingPublish()
    {
        if (! dirty.load() || ! waitForCompiledBank())
            return;

        dirty = false;
        stopTimer();
        const auto snapshot = currentSnapshot();
        // The number is taken last, so a build still on the worker has a lower one and cannot
        // overwrite this snapshot when it returns.
        writeSnapshot (snapshot, nextSequence());
    }

    //==============================================================================
    bool CadrelleInstanceSync::waitForCompiledBank()
    {
        // Does not block: false tells the caller to try again later. A bank behind the requested
        // revision has a compile on its way, so none is asked for. A bank at that revision that
        // still differs from the state has none coming, unless one is pending.
        if (isCompiledBankCurrent())
            return true;

        const auto bank = processor.getActiveBank();

        // Ask only when no compile on its way could catch up.
        if (! processor.isRecompilePending() && (bank == nullptr || bank->compileRevision == processor.getRecompileRevision()))
            processor.requestRecompile();

        return false;
    }

    bool CadrelleInstanceSync::isCompiledBankCurrent() const
    {
        const auto bank = processor.getActiveBank();

        if (bank == nullptr || processor.isRecompilePending() || bank->compileRevision != processor.getRecompileRevision())
            return false;

        // The counter is fetched with the copy so it belongs to that state. A bank compiled at 40
        // is still current at 42 if the section count, the fallback and each section's compile key
        // match.
        juce::uint64 stateChangeCounter = 0;
        const auto state = processor.copyPersistentState (stateChangeCounter);

        if (bank->stateRevision == stateChangeCounter)
            return true;

        // The state changed since, perhaps only in what no compile reads.
        if ((int) bank->sectionSnapshots.size() != state.sections.size())
            return false;

        const auto& defaultDuration = state.defaultDuration;

        if (! SharedPayloadBuilder::compiledFrom (bank->fallbackSnapshot,
                                                  CadrelleProcessor::makeSectionCompileKey (CadrelleProcessor::makeSectionDataFromState (state), defaultDuration)))
            return false;

        for (int i = 0; i < state.sections.size(); ++i)
            if (! SharedPayloadBuilder::compiledFrom (bank->sectionSnapshots[(size_t) i],
                                                      CadrelleProcessor::makeSectionCompileKey (state.sections[i], defaultDuration)))
                return false;

        return true;
    }

    SharedSnapshot CadrelleInstanceSync::buildSnapshot() const
    {
        // State and bank are read one after the other, so the builder is told whether they match.
        // The text stays empty: the timer path leaves it to the worker, currentSnapshot makes it
        // at once.
        const auto state = processor.copyPersistentState();
        const auto bank = processor.getActiveBank();
        auto payload = payloadBuilder.build (state, bank, isCompiledBankCurrent());

        // The live selection, clamped at the last rebuild: it may have moved during the build.
        return { processor.selectedSectionIndexCache.load(), std::move (payload), {} };
    }
}
