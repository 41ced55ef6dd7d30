#pragma once

#include "InstanceSyncMode.h"

#include <juce_core/juce_core.h>

#include <atomic>

class CadrelleProcessor;

namespace InstanceSync
{
    /** What the leader file says about the current leader. */
    struct LeaderFileHeader
    {
        bool valid = false;
        juce::String leaderId;
        juce::int64 updatedAtMs = 0;
        juce::int64 leaseUntilMs = 0;
        int activeSectionIndex = -1;
    };

    /** Decides which instance leads, through the shared "leader-sync.json".
        Message thread.
    */
    class InstanceSyncCoordinator
    {
    public:
        InstanceSyncCoordinator (juce::File sharedFolder, juce::String ownLeaderId);

        /** Reads the first 4096 bytes of the leader file, falling back to the whole file. */
        LeaderFileHeader readLeaderFileHeader() const;

        /** True when another instance's lease is still running. */
        bool anotherInstanceLeads() const;

        /** The text this instance writes as "leaderId" when it leads. */
        const juce::String& getOwnLeaderId() const noexcept { return ownLeaderId; }

        const juce::File& getSharedFolder() const noexcept { return sharedFolder; }

    private:
        const juce::File sharedFolder;
        const juce::String ownLeaderId;
    };

    /** Shares one musical context between plug-in instances through files: one leader, any
        number of followers.

        This form keeps the roles and the processor's state consistent; the leader heartbeat,
        the follower poll and the shared-state files arrive with the sync subsystem.
        Message thread, except noteHostStateRestored and publishSharedState (any thread).
    */
    class CadrelleInstanceSync
    {
    public:
        explicit CadrelleInstanceSync (CadrelleProcessor& processor);
        ~CadrelleInstanceSync();

        /** Applies the state's sync mode after the state was replaced whole. */
        void synchroniseModeFromProcessorState();

        /** Returns whether the mode was taken; a refused mode leaves the instance Off. */
        bool setMode (Mode requested);

        Mode getMode() const noexcept { return mode.load(); }

        void startSharedStatePublishing();
        void publishSharedState();
        void noteHostStateRestored();
        bool hasActiveExternalLeader() const;

        /** True while a shared-state change waits to be written. */
        bool isSharedStatePending() const noexcept { return sharedStatePending.load(); }

        /** Milliseconds since 1970 of the last host-state restore; 0 before any. */
        juce::int64 getLastHostRestoreMs() const noexcept { return lastHostRestoreMs.load(); }

        static juce::File defaultSharedFolder();

    private:
        juce::String ensureInstanceId();
        void storeModeInState (Mode newMode);

        CadrelleProcessor& processor;
        juce::String instanceId;
        InstanceSyncCoordinator coordinator;
        std::atomic<Mode> mode { Mode::off };
        std::atomic<bool> sharedStatePending { false };
        std::atomic<juce::int64> lastHostRestoreMs { 0 };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CadrelleInstanceSync)
    };
}
