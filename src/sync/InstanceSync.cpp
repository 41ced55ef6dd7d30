#include "InstanceSync.h"
#include "kit/OutsideNumbers.h"
#include "kit/UntrustedJson.h"
#include "kit/Utf8Text.h"
#include "kit/AppDataFolder.h"
#include "processor/CadrelleProcessor.h"

namespace
{
    constexpr int leaderHeaderBytes = 4096;

    // Text that is not UTF-8 reads as no text; a header block that cuts a character in two is
    // therefore refused too, and the whole file is read instead.
    juce::String readLeaderText (const juce::File& file, bool headerOnly)
    {
        juce::FileInputStream stream (file);

        if (! stream.openedOk())
            return {};

        juce::MemoryBlock block;
        stream.readIntoMemoryBlock (block, headerOnly ? leaderHeaderBytes : -1);
        return varnik::utf8::textFromBytes (block.getData(), block.getSize()).value_or (juce::String());
    }

    InstanceSync::LeaderFileHeader headerFromJson (const juce::var& json)
    {
        InstanceSync::LeaderFileHeader header;
        const auto* object = json.getDynamicObject();

        if (object == nullptr || ! object->hasProperty ("leaderId"))
            return header;

        header.valid = true;
        header.leaderId = object->getProperty ("leaderId").toString();
        header.updatedAtMs = varnik::outside::toInt64 (object->getProperty ("updatedAtMs"));
        header.leaseUntilMs = varnik::outside::toInt64 (object->getProperty ("leaseUntilMs"));
        header.activeSectionIndex = object->hasProperty ("activeSectionIndex") ? varnik::outside::toInt (object->getProperty ("activeSectionIndex")) : -1;
        return header;
    }

    juce::int64 nowMs()
    {
        return juce::Time::currentTimeMillis();
    }
}

namespace InstanceSync
{
    InstanceSyncCoordinator::InstanceSyncCoordinator (juce::File folder, juce::String leaderId)
        : sharedFolder (std::move (folder))
        , ownLeaderId (std::move (leaderId))
    {
    }

    LeaderFileHeader InstanceSyncCoordinator::readLeaderFileHeader() const
    {
        const auto file = sharedFolder.getChildFile ("leader-sync.json");

        // A leader file larger than its header block only parses whole.
        for (const auto headerOnly : { true, false })
            if (const auto header = headerFromJson (varnik::parseUntrustedJson (readLeaderText (file, headerOnly))); header.valid)
                return header;

        return {};
    }

    bool InstanceSyncCoordinator::anotherInstanceLeads() const
    {
        const auto header = readLeaderFileHeader();
        return header.valid && header.leaseUntilMs >= nowMs() && header.leaderId != ownLeaderId;
    }

    //==============================================================================
    CadrelleInstanceSync::CadrelleInstanceSync (CadrelleProcessor& processorToSync)
        : processor (processorToSync)
        , instanceId (ensureInstanceId())
        , coordinator (defaultSharedFolder(), instanceId + ":" + juce::Uuid().toString())
    {
    }

    CadrelleInstanceSync::~CadrelleInstanceSync() = default;

    juce::File CadrelleInstanceSync::defaultSharedFolder()
    {
        return varnik::getAppDataFolder ("VARNIK/Cadrelle/shared");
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
            const auto accepted = wanted == Mode::follower || ! coordinator.anotherInstanceLeads();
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
        const auto newMode = requested == Mode::leader && coordinator.anotherInstanceLeads() ? Mode::off : requested;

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
        lastHostRestoreMs = nowMs();
    }

    bool CadrelleInstanceSync::hasActiveExternalLeader() const
    {
        return coordinator.anotherInstanceLeads();
    }
}
