#pragma once

#include "InstanceSyncMode.h"
#include "io/SharedFiles.h"
#include "SharedSnapshot.h"
#include "SystemWideLock.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

class NamedWorkerThread;

namespace InstanceSync
{
    /** The leader file's text: the header object written compactly without its closing brace,
        then ,"payload": and the payload text verbatim, then the brace. Readers rely on this
        shape to read the header alone and to reuse an unchanged payload without parsing it.
        Any thread.
    */
    juce::String makeEnvelopeJson (const juce::var& header, const juce::String& payloadJson);

    /** Decides which instance leads and carries the leader's snapshot to the followers through
        one file, "leader-sync.json".

        As Leader it claims the file under a system-wide lock, rewrites it with a fresh lease on
        every heartbeat and publish, and falls back to Off when another instance took it over.
        As Follower it looks at the file on every poll, parses a changed file on its worker
        thread and hands each new, live snapshot to applyLeaderSnapshot.

        Message thread: everything but the read functions, which any thread may call. Locks, in
        the order they nest: the leader lock, the system-wide lock, then whatever the callbacks
        take; the file-cache lock is innermost and no callback runs under it.
    */
    class InstanceSyncCoordinator : public juce::Timer
    {
    public:
        struct LeaderFile
        {
            bool valid = false;
            juce::String leaderId;
            juce::int64 updatedAtMs = 0;
            juce::int64 leaseUntilMs = 0;
            int activeSectionIndex = -1;
            juce::var payload;
        };

        struct ParsedLeaderFile : LeaderFile
        {
            juce::String payloadJson; // as found in the file; empty without a payload
            bool parsedWholeText = false;
        };

        using FileKey = SharedFiles::FileKey;

        struct Timing
        {
            int leaderHeartbeatMs = 2000;
            int followerPollMs = 100;
            int leaderLeaseMs = 10000;
            int lockWaitMs = 80;
        };

        /** Larger leader files are not read. */
        static constexpr juce::int64 maxLeaderFileBytes = 64 * 1024 * 1024;

        /** Reads at most this much for a header-only read. */
        static constexpr int headerReadBytes = 4096;

        InstanceSyncCoordinator (juce::File leaderFile, const juce::String& lockName, Timing timing, juce::String ownLeaderId);
        ~InstanceSyncCoordinator() override;

        /** Supplied by the owner; called inside the leader and system-wide locks. */
        std::function<SharedSnapshot()> provideSnapshot;
        std::function<void (const SharedSnapshot&)> applyLeaderSnapshot;
        std::function<void (Mode)> reportMode;

        Mode getMode() const noexcept { return mode.load(); }

        /** False only when Leader was asked for and refused; the mode is then Off. */
        bool setMode (Mode newMode);

        /** Whether a claim of the leader file may take it from another live leader. */
        enum class Claim
        {
            onlyIfFree,
            evenFromLiveLeader
        };

        bool becomeLeader (Claim claim);
        void leaveLeader();

        /** What a write without a snapshot of its own publishes: the last one again, or a fresh
            one from provideSnapshot.
        */
        enum class LastPublished
        {
            reuse,
            replace
        };

        /** Leader only: rewrites the file with the given snapshot, or else as withoutSnapshot says. */
        void publishLeaderSnapshotLocked (LastPublished withoutSnapshot, const SharedSnapshot* snapshot);

        /** Leaves any mode for Off without a claim: gives the file up as Leader, stops the timer
            and forgets what was applied and written; reports Off when the mode changed.
        */
        void dropToOff();

        /** Takes the leader file even from another live leader; Leader on success, else Off. */
        bool takeOverLeadership();

        /** The whole file, payload included; cached by file key. */
        LeaderFile readLeaderFile() const;

        /** The header only, from the first bytes and the last byte; the payload stays void unless
            a full read of the same file is cached.
        */
        LeaderFile readLeaderFileHeader() const;

        /** Follower: poll. Leader: heartbeat. Public so a caller can drive it without waiting. */
        void timerCallback() override;

        void pollFollower();
        void applyLeaderFileToFollower (const LeaderFile& file);

        static ParsedLeaderFile parseLeaderFileText (const juce::String& text, const juce::var& previousPayload, const juce::String& previousJson);

        const juce::String& getOwnLeaderId() const noexcept { return ownLeaderId; }
        const juce::File& getLeaderFile() const noexcept { return leaderFile; }
        const Timing& getTiming() const noexcept { return timing; }

        /** The lock each claim, write and release of the leader file takes first; any thread.
            Public so a caller can hold a change of mode back inside the switch, where the old
            mode is still reported.
        */
        juce::CriticalSection& getLeaderLock() noexcept { return leaderLock; }

    private:
        struct CachedFile
        {
            bool valid = false;
            FileKey key;
            LeaderFile file;
            juce::String payloadJson;
        };

        struct PendingParse
        {
            bool valid = false;
            juce::uint64 generation = 0;
            FileKey key;
        };

        bool writeLeaderFileLocked (juce::int64 now, const LeaderFile& current, Claim claim, LastPublished withoutSnapshot, const SharedSnapshot* snapshot);

        /** Runs step inside the system-wide lock; false when it could not be entered in time.
            The caller holds the leader lock.
        */
        template <typename Step>
        bool runGuarded (Step&& step);

        bool isHeldByAnotherLiveLeader (const LeaderFile& file, juce::int64 now) const;
        void setModeAndReport (Mode newMode);
        /** Stops the timer, outdates parses under way and forgets what was applied and written. */
        void beginModeChange();
        /** Claims the leader file; Leader on success, else Off. */
        bool leadElseDropToOff (Claim claim);
        void handleParseResult (juce::uint64 generation, FileKey key, ParsedLeaderFile parsed);
        void invalidateFullCacheLocked() const;

        const juce::File leaderFile;
        const Timing timing;
        const juce::String ownLeaderId;
        varnik::SystemWideLock systemWideLock;
        std::atomic<Mode> mode { Mode::off };

        juce::String lastAppliedLeaderId;
        juce::int64 lastAppliedUpdatedAtMs = 0;
        juce::int64 lastWrittenUpdatedAtMs = 0;

        juce::CriticalSection leaderLock;
        SharedSnapshot lastPublished;

        mutable juce::CriticalSection fileCacheLock;
        mutable CachedFile fullCache;
        mutable CachedFile headerCache;

        std::atomic<juce::uint64> parseGeneration { 0 };
        PendingParse pendingParse;
        std::unique_ptr<NamedWorkerThread> parseWorker;

        JUCE_DECLARE_WEAK_REFERENCEABLE (InstanceSyncCoordinator)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstanceSyncCoordinator)
    };
}
