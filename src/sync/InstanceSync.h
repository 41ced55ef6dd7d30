#pragma once

#include "InstanceSyncCoordinator.h"
#include "InstanceSyncMode.h"
#include "SharedPayloadBuilder.h"
#include "SharedSnapshot.h"
#include "SharedStatePublisher.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <optional>

class CadrelleProcessor;
class NamedWorkerThread;

namespace InstanceSync
{
    /** The processor's side of instance sync: one per processor, owned by it.

        It owns the leader-file coordinator (which holds the mode) and the presence-file
        publisher, keeps the state's sync fields in step with the mode, saves the song on
        entering Follower and restores it on leaving, and publishes every change of shared
        content, coalesced and only from a compiled bank that matches the state.

        Message thread, except publishSharedState and beginHostStateLoad (any thread), and
        except that the processor's constructor builds it, takes up the mode and starts
        publishing on whatever thread builds the processor, before any of it runs on the message
        thread. Locks, in the order they nest: the coordinator's, the snapshot-cache lock, the
        payload builder's layer-cache lock, the processor's state lock.
    */
    class CadrelleInstanceSync : private juce::Timer
                               , private juce::AsyncUpdater
    {
    public:
        /** Builds the coordinator and publisher and starts neither, as the processor may not
            be whole yet; it takes up the state's sync mode and starts publishing itself.
        */
        explicit CadrelleInstanceSync (CadrelleProcessor& processor);
        ~CadrelleInstanceSync() override;

        void startPublishing();

        Mode getMode() const noexcept { return coordinator.getMode(); }

        /** False only when Leader was asked for and refused; the instance is then Off. */
        bool setMode (Mode requested);

        /** True while setMode or takeOverLeadership runs: the mode in force may be a step on
            the way, such as the Off between Follower and Leader. Any thread.
        */
        bool isSwitchingMode() const noexcept { return switchTarget.load() >= 0; }

        /** The mode the switch under way was asked for, which a save or a restore beside it
            names; none while no switch runs. Any thread.
        */
        std::optional<Mode> modeBeingSwitchedTo() const noexcept
        {
            const auto target = switchTarget.load();
            return target >= 0 ? std::optional<Mode> ((Mode) target) : std::nullopt;
        }

        /** Marks a switch to a mode for as long as it lives; switches nest. An owner that agrees
            the mode it asks for marks the switch first, so a save or a restore beside it never
            finds the mode asked for agreed and the switch not yet under way. Message thread.
        */
        class ScopedSwitch
        {
        public:
            ScopedSwitch (CadrelleInstanceSync& sync, Mode target) noexcept
                : marked (sync.switchTarget), previous (marked.exchange ((int) target)) {}
            ~ScopedSwitch() { marked = previous; }

        private:
            std::atomic<int>& marked;
            const int previous;

            JUCE_DECLARE_NON_COPYABLE (ScopedSwitch)
        };

        /** Brings back the state saved on entering Follower, or only records Off where there is
            none: a restore that came after the switch was asked for carried none along. */
        void restorePreFollowerState();

        /** What a change of the state's sync fields does with the state saved on entering Follower. */
        enum class PreFollowerState
        {
            keep,
            clear
        };

        void updateProcessorSyncFields (Mode mode, PreFollowerState preFollowerState);

        /** Takes up the mode of a state that replaced the live one from outside. */
        void synchroniseModeFromProcessorState();

        /** Makes the state's sync fields name the mode in force where they name another, as a
            restore on the host's thread leaves them when a switch ran beside it.
        */
        void recordModeInForce();

        /** The editor's "Take Over Leader": leads even over another live leader. */
        bool takeOverLeadership();

        /** The editor's last word: writes a change still waiting for the publish timer. */
        void flushPendingPublish();

        /** Any thread: the shared content changed. */
        void publishSharedState();

        /** Any thread: a host state is being loaded now, so the content change it brings does
            not count as the user's.
        */
        void beginHostStateLoad();

        /** True when the leader file names another instance whose lease still runs. */
        bool hasActiveExternalLeader() const;

        SharedSnapshot currentSnapshot();
        SharedSnapshot buildSnapshot() const;
        void writeSnapshot (const SharedSnapshot& snapshot, juce::uint64 sequence);
        bool waitForCompiledBank();
        bool isCompiledBankCurrent() const;

        /** Takes a leader's snapshot as this follower's song. */
        void applyFollowerSnapshot (const SharedSnapshot& snapshot);

        const juce::String& getPersistentInstanceId() const noexcept { return persistentInstanceId; }
        const juce::String& getRunId() const noexcept { return runId; }
        InstanceSyncCoordinator& getCoordinator() noexcept { return coordinator; }
        const InstanceSyncCoordinator& getCoordinator() const noexcept { return coordinator; }
        SharedStatePublisher& getPublisher() noexcept { return publisher; }

        /** The publish timer's run; public so a caller can drive it without waiting. */
        void timerCallback() override;

        /** True while a change waits to be published. */
        bool isPublishPending() const noexcept { return dirty.load(); }

        /** How many snapshot builds were started on the message thread. */
        int getBuildCount() const noexcept { return buildCount; }

        /** "leader-sync.json" in VARNIK/Cadrelle below the user's application-data folder. */
        static juce::File defaultLeaderFile();

        /** VARNIK/Cadrelle/shared, the folder of the presence files. */
        static juce::File defaultSharedFolder();

        /** The name of the system-wide lock around every read-decide-write of the leader file. */
        static constexpr const char* leaderLockName = "com.varnik.cadrelle.leader-sync";

        static constexpr int publishDelayMs = 300;
        static constexpr int bankRetryMs = 50;
        static constexpr juce::uint32 buildGiveUpMs = 5000;

    private:
        /** What a cached snapshot was built from. The bank is held, not just its address, so a
            freed bank's reused address never passes for it.
        */
        struct SnapshotKey
        {
            juce::uint64 stateChangeCounter = 0;
            std::shared_ptr<const Compiled::CompiledSectionBank> bank;
            juce::uint64 sourceRevision = 0;

            bool operator== (const SnapshotKey& other) const
            {
                return stateChangeCounter == other.stateChangeCounter && bank == other.bank && sourceRevision == other.sourceRevision;
            }
        };

        void handleAsyncUpdate() override;

        juce::String ensureProcessorInstanceId();
        SnapshotKey readSnapshotKey() const;
        void schedulePublish();
        void raiseWrittenRevision (juce::uint64 sequence);
        juce::uint64 nextSequence() { return ++snapshotSequence; }
        void handleBuildResult (const SnapshotKey& key, SharedSnapshot snapshot, juce::uint64 sequence);
        void requestPublishIfStale();
        void demoteLostLeader (Mode mode);

        CadrelleProcessor& processor;
        juce::String persistentInstanceId;
        const juce::String runId;
        InstanceSyncCoordinator coordinator;
        SharedStatePublisher publisher;

        // The mode a switch under way was asked for, -1 when none runs. Every switch runs on the
        // message thread; a save or restore on a host's thread reads it.
        std::atomic<int> switchTarget { -1 };
        std::atomic<bool> dirty { false };
        std::atomic<bool> contentStampPending { false };

        juce::CriticalSection snapshotCacheLock;
        bool cacheValid = false;
        SnapshotKey cachedKey;
        SharedSnapshot cachedSnapshot;

        std::atomic<juce::uint64> snapshotSequence { 0 };
        std::atomic<juce::uint64> writtenRevision { 0 };
        bool buildInFlight = false;
        juce::uint64 inFlightSequence = 0;
        juce::uint32 buildStartMs = 0;
        int buildCount = 0;

        mutable SharedPayloadBuilder payloadBuilder;
        std::unique_ptr<NamedWorkerThread> snapshotWorker;

        JUCE_DECLARE_WEAK_REFERENCEABLE (CadrelleInstanceSync)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CadrelleInstanceSync)
    };
}
