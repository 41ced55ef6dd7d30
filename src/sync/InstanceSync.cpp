#include "InstanceSync.h"
#include "kit/AppDataFolder.h"
#include "processor/CadrelleProcessor.h"

namespace InstanceSync
{
    CadrelleInstanceSync::CadrelleInstanceSync (CadrelleProcessor& processorToSync)
        : processor (processorToSync)
        , instanceId (ensureInstanceId())
        , coordinator (defaultLeaderFile(), leaderLockName, {}, instanceId + ":" + juce::Uuid().toString())
    {
    }

    CadrelleInstanceSync::~CadrelleInstanceSync() = default;

    juce::File CadrelleInstanceSync::defaultLeaderFile()
    {
        return varnik::getAppDataFolder ("VARNIK/Cadrelle").getChildFile ("leader-sync.json");
    }

    juce::String CadrelleInstanceSync::ensureInstanceId()
    {
        const juce::ScopedLock lock (processor.stateLock);

        if (processor.persistentState.syncInstanceId.isEmpty())
        {
            processor.persistentState.syncInstanceId = juce::Uuid().toString();
            processor.rebuildStateTreeLocked();
        }

        return processor.persistentState.syncInstanceId;
    }

    void CadrelleInstanceSync::synchroniseModeFromProcessorState()
    {
        // A restored state brings its own instance id, which this instance now answers to.
        instanceId = ensureInstanceId();
        const auto wanted = static_cast<Mode> (processor.copyPersistentState().syncMode);

        if (wanted == Mode::leader || wanted == Mode::follower)
        {
            const auto accepted = wanted == Mode::follower || ! hasActiveExternalLeader();
            mode = accepted ? wanted : Mode::off;
            storeModeInState (mode);
            return;
        }

        mode = Mode::off;
        storeModeInState (Mode::off);
    }

    bool CadrelleInstanceSync::setMode (Mode requested)
    {
        const auto previous = mode.load();
        const auto newMode = requested == Mode::leader && hasActiveExternalLeader() ? Mode::off : requested;

        if (newMode == Mode::follower && previous != Mode::follower)
        {
            const juce::ScopedLock lock (processor.stateLock);
            processor.persistentState.preFollowerState = CadrelleProcessor::makePersistentValueTree (processor.persistentState);
        }

        if (previous == Mode::follower && newMode != Mode::follower)
        {
            const auto saved = processor.copyPersistentState().preFollowerState;

            if (saved.isValid())
            {
                auto restored = CadrelleProcessor::persistentStateFromValueTree (saved);
                restored.syncMode = (int) newMode;
                restored.preFollowerState = {};
                mode = newMode;
                processor.resetToPersistentState (restored, false);
            }
        }

        mode = newMode;
        storeModeInState (newMode);
        return newMode == requested;
    }

    void CadrelleInstanceSync::storeModeInState (Mode newMode)
    {
        const juce::ScopedLock lock (processor.stateLock);
        processor.persistentState.syncMode = (int) newMode;
        processor.persistentState.syncInstanceId = instanceId;

        if (newMode != Mode::follower)
            processor.persistentState.preFollowerState = {};

        processor.rebuildStateTreeLocked();
    }

    void CadrelleInstanceSync::startSharedStatePublishing()
    {
        publishSharedState();
    }

    void CadrelleInstanceSync::publishSharedState()
    {
        sharedStatePending = true;
    }

    void CadrelleInstanceSync::noteHostStateRestored()
    {
        lastHostRestoreMs = juce::Time::currentTimeMillis();
    }

    bool CadrelleInstanceSync::hasActiveExternalLeader() const
    {
        const auto header = coordinator.readLeaderFileHeader();
        return header.valid && header.leaseUntilMs >= juce::Time::currentTimeMillis() && header.leaderId != coordinator.getOwnLeaderId();
    }

    //==============================================================================
    bool CadrelleInstanceSync::isCompiledBankCurrent() const
    {
        const auto bank = processor.getActiveBank();

        if (bank == nullptr || processor.isRecompilePending() || bank->compileRevision != processor.getRecompileRevision())
            return false;

        juce::uint64 stateRevision = 0;
        const auto state = processor.copyPersistentState (stateRevision);

        if (bank->stateRevision == stateRevision)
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
        const auto state = processor.copyPersistentState();
        const auto bank = processor.getActiveBank();
        auto payload = payloadBuilder.build (state, bank, isCompiledBankCurrent());

        // The live selection, clamped at the last rebuild: it may have moved during the build.
        return { processor.selectedSectionIndexCache.load(), std::move (payload), {} };
    }
}
