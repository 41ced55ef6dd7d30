#pragma once

#include "InstanceSyncCoordinator.h"
#include "InstanceSyncMode.h"
#include "SharedPayloadBuilder.h"
#include "SharedSnapshot.h"

#include <juce_core/juce_core.h>

#include <atomic>

class CadrelleProcessor;

namespace InstanceSync
{
    /** Shares one musical context between plug-in instances through files: one leader, any
        number of followers.

        This form keeps the roles and the processor's state consistent and builds the shared
        snapshot; switching the coordinator's modes and the coalesced publishing arrive with the
        adapter proper.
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

        /** True when the leader file names another instance whose lease still runs. */
        bool hasActiveExternalLeader() const;

        /** True while a shared-state change waits to be written. */
        bool isSharedStatePending() const noexcept { return sharedStatePending.load(); }

        /** Milliseconds since 1970 of the last host-state restore; 0 before any. */
        juce::int64 getLastHostRestoreMs() const noexcept { return lastHostRestoreMs.load(); }

        /** The payload of the current state and compiled bank, with the active section clamped
            to the section list; its JSON text stays empty.
        */
        SharedSnapshot buildSnapshot() const;

        /** True only when the published bank was compiled from the current state: same revision,
            or the same compile inputs for every section and the current fields.
        */
        bool isCompiledBankCurrent() const;

        InstanceSyncCoordinator& getCoordinator() noexcept { return coordinator; }
        const InstanceSyncCoordinator& getCoordinator() const noexcept { return coordinator; }

        /** "leader-sync.json" in VARNIK/Cadrelle below the user's application-data folder. */
        static juce::File defaultLeaderFile();

        /** The name of the system-wide lock around every read-decide-write of the leader file. */
        static constexpr const char* leaderLockName = "com.varnik.cadrelle.leader-sync";

    private:
        juce::String ensureInstanceId();
        void storeModeInState (Mode newMode);

        CadrelleProcessor& processor;
        juce::String instanceId;
        InstanceSyncCoordinator coordinator;
        mutable SharedPayloadBuilder payloadBuilder;
        std::atomic<Mode> mode { Mode::off };
        std::atomic<bool> sharedStatePending { false };
        std::atomic<juce::int64> lastHostRestoreMs { 0 };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CadrelleInstanceSync)
    };
}
