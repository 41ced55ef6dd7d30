#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <deque>
#include <functional>
#include <optional>
#include <utility>

namespace varnik
{
    /** The file-based bridge through which an MCP server outside the plug-in finds this instance,
        reads its portable project and checks, replaces or restores it.

        Every instance gets a fresh folder below the instances root holding "presence.json",
        "requests" and "responses", all owner-only. The bridge knows nothing of the project's
        musical content: it reaches the project only through the callbacks of its Config, and it
        keeps the project as a canonical snapshot with a content revision (a digest of everything
        but the navigation keys) and a revision number that rises once per content change it sees.

        Construction and start on any thread: construction starts nothing and calls no callback,
        and start starts up at once only on the message thread, elsewhere the first tick does it.
        Message thread: destruction and every operation, including every Config callback, which
        run inside the 100 ms timer. getLastError, setLastError and clearLastError may be called
        from any thread.
    */
    class McpPluginBridge : public juce::Timer
        , private juce::AsyncUpdater
    {
    public:
        /** What the bridge announces about the instance, and whether it may be written. */
        struct Description
        {
            juce::String product;
            juce::String pluginVersion;
            juce::String displayName;
            juce::String instanceName;
            juce::String roleId;
            juce::String instrumentId;
            juce::String activeSectionName;
            int sectionCount = 0;
            bool writable = true;
            juce::String readOnlyReason;
        };

        /** Filled by a productResource callback. */
        struct ProductResourceResult
        {
            juce::var payload;
            juce::String errorCode;
            bool contentChanged = false;
        };

        struct Config
        {
            std::function<juce::var()> exportJson;

            /** A number that moves with every change of what exportJson returns. While it
                stands still the bridge reuses its last export in canonical form instead of
                exporting again; empty: every read exports afresh. */
            std::function<juce::uint64()> stateRevision;
            std::function<juce::Result (const juce::var&)> validateJson;
            std::function<juce::Result (const juce::var&)> applyJson;

            /** Writes into its second argument the project that applying the first would give. */
            std::function<juce::Result (const juce::var&, juce::var&)> resolveJson;

            std::function<Description()> describe;

            /** Told the change id of every change the bridge applied; may be empty. */
            std::function<void (const juce::String& changeId)> onApplied;

            /** Serves product-specific resource operations; may be empty. */
            std::function<juce::Result (const juce::String& operation, const juce::var& payload, ProductResourceResult& result)> productResource;

            /** Top-level project keys that only move the user's view. */
            juce::StringArray navigationKeys;

            /** Root of all instance folders; the empty file means getDefaultInstancesDirectory(). */
            juce::File instancesDirectory;
        };

        /** A project fixed in canonical form with its revisions; copied by value. */
        struct Snapshot
        {
            juce::var project;
            juce::String canonicalJson;
            /** SHA-256 of the project without its navigation keys, in lower-case hex; an opaque
                token that clients compare, since it depends on how the text is formatted.
            */
            juce::String contentRevision;
            /** 0 until the bridge numbers it. */
            juce::int64 revision = 0;
        };

        /** One request as read from its file. Before parsing, requestId holds the name the
            response is filed under and instanceId this instance's id, so a request refused early
            still gets an answer.
        */
        struct Request
        {
            juce::String requestId;
            juce::String instanceId;
            juce::String operation;
            juce::int64 createdAtMs = 0;
            juce::int64 expiresAtMs = 0;
            bool hasExpectedRevision = false;
            juce::int64 expectedRevision = 0;
            juce::var project;
            juce::var payload;
            juce::String transactionId;
            juce::String changeId;
        };

        struct CachedResponse
        {
            juce::String requestId;
            juce::var response;
            size_t bytes = 0; // its text's size, as written
        };

        /** One MCP change that can be undone. */
        struct UndoState
        {
            Snapshot previous;
            juce::String contentRevisionAfter;
            juce::String transactionId; // empty for a direct set
        };

        struct TransactionState
        {
            enum class Phase { prepared, committed };

            juce::String transactionId;
            juce::String changeId;
            Snapshot base;
            Snapshot candidate; // its revision is the one the change will get
            Snapshot committed;
            juce::int64 leaseUntilMs = 0;
            Phase phase = Phase::prepared;
            juce::StringArray servedNavigationKeys;
            juce::int64 nextRecoveryAttemptMs = 0;
        };

        /** A finalized change that can still be rolled back until keepUntilMs. */
        struct FinalizedTransaction
        {
            juce::String transactionId;
            juce::String changeId;
            Snapshot base;
            Snapshot committed;
            juce::int64 keepUntilMs = 0;
        };

        /** Milliseconds since 1970. */
        using TimeSource = std::function<juce::int64()>;

        /** An empty time source means the wall clock; tests pass their own to move time. */
        explicit McpPluginBridge (Config configToUse, TimeSource timeSource = {});
        ~McpPluginBridge() override;

        /** The standard root of all instance folders, below the application-data folder. */
        static juce::File getDefaultInstancesDirectory();

        /** A fresh identifier for every bridge: a UUID in dashed, lower-case form. */
        const juce::String& getInstanceId() const noexcept { return instanceId; }
        const juce::File& getInstanceFolder() const noexcept { return instanceFolder; }

        //==============================================================================
        // Start-up, the tick and the presence file
        /** Once the owner can answer every Config callback: starts up and starts the tick. */
        void start();

        juce::Result initialise();

        /** One tick. A tick that leaves requests waiting posts the next one behind whatever the
            message loop holds already, so the window paints between two. */
        void timerCallback() override;
        void writePresenceNow();

        /** The describe callback's record, normalised as the presence file shows it. */
        Description getDescription() const;

        juce::String getLastError() const;
        void setLastError (const juce::String& error);
        void clearLastError();

        //==============================================================================
        // Owner-only files. Every file the bridge writes goes through writeJsonAtomically: whole,
        // through a temporary sibling renamed over the target, never through a symbolic link.
        static constexpr juce::int64 presenceByteLimit = 4 * 1048576;
        static constexpr juce::int64 responseByteLimit = 8 * 1048576;

        static juce::Result writeJsonAtomically (const juce::File& target, const juce::var& value, juce::int64 maxBytes);
        /** As writeJsonAtomically, for a value already written as text by toJsonText. */
        static juce::Result writeJsonTextAtomically (const juce::File& target, const juce::String& text, juce::int64 maxBytes);
        static juce::Result restrictDirectoryToCurrentUser (const juce::File& folder);
        static juce::Result restrictFileToCurrentUser (const juce::File& file);

        /** The multi-line text every bridge file and snapshot uses. */
        static juce::String toJsonText (const juce::var& value);

        //==============================================================================
        // Project snapshots
        /** 4096 bytes below 4 MB, so a presence or response carrying it stays inside its limit. */
        static constexpr int projectByteLimit = 4190208;

        const Snapshot& getCurrentSnapshot() const noexcept { return currentSnapshot; }

        juce::Result readSnapshot (Snapshot& out) const;
        juce::Result refreshCurrentSnapshot();

        static juce::Result canonicaliseJson (const juce::var& value, juce::var& canonical);
        static juce::String makeContentJson (const juce::var& canonical, const juce::StringArray& navigationKeys);
        juce::Result makeCandidateSnapshot (const juce::var& project, Snapshot& out) const;

        static juce::StringArray selectServedNavigationKeys (const juce::var& incoming,
                                                             const juce::StringArray& navigationKeys,
                                                             const juce::NamedValueSet& servedNavigation);
        static juce::var copyNavigationValues (const juce::var& incoming, const juce::var& current, const juce::StringArray& keys);

        /** The navigation keys whose incoming values this instance has shown since its content last changed. */
        juce::StringArray selectServedNavigationKeys (const juce::var& incoming) const;

        juce::Result makeResolvedSnapshot (const juce::var& project, const juce::StringArray& keys,
                                           Snapshot& out, juce::String& errorCode);
        juce::Result applySnapshot (const Snapshot& candidate, const Snapshot& previous, Snapshot& out,
                                    juce::String& errorCode, juce::String& errorMessage);
        juce::Result restoreSnapshot (const Snapshot& target, Snapshot& out, juce::String& errorCode, juce::String& errorMessage);

        bool ensureWritable (juce::String& reason) const;
        static juce::String getReadOnlyErrorCode (const juce::String& reason);
        void notifyApplied (const juce::String& changeId) const;

        //==============================================================================
        // Requests and responses
        static constexpr juce::int64 requestByteLimit = 4 * 1048576;
        static constexpr int maxRequestsPerTick = 32;

        /** How long one tick may answer requests before it leaves the rest for the next, so a
            burst never holds the message thread (the window's) for more than a frame. At least
            one request is answered per tick, however long it takes. Tests may set it. */
        juce::int64 tickBudgetMs = 8;

        /** Bounds the response cache besides its count; the newest response always stays. */
        juce::int64 responseCacheByteLimit = 64 * 1048576;

        /** Answers waiting requests in name order until 32 are answered or the tick's budget is
            spent; true when requests are left waiting. */
        bool pollRequests();
        void processRequestFile (const juce::File& requestFile);
        bool parseRequest (const juce::var& json, const juce::String& fileName, Request& request,
                           juce::String& errorCode, juce::String& errorMessage) const;
        juce::var executeRequest (const Request& request);
        juce::var executeProductResource (const Request& request);

        static bool isSafeIdentifier (const juce::String& text);
        static bool readStringProperty (const juce::var& object, const juce::Identifier& name, juce::String& out);
        static bool readIntegerProperty (const juce::var& object, const juce::Identifier& name, juce::int64& out);
        /** MESSAGE_TOO_LARGE for a snapshot refused for its size, otherwise the given code. */
        static juce::String getSnapshotErrorCode (const juce::String& message, const juce::String& otherwise = "EXPORT_FAILED");

        /** Whether a request was answered as asked, and whether it changed the project's content. */
        enum class Answer
        {
            ok,
            failed
        };

        enum class Content
        {
            unchanged,
            changed
        };

        static Content contentOf (bool changed) noexcept { return changed ? Content::changed : Content::unchanged; }

        juce::var makeResponse (const Request& request, Answer answer, Content content, const juce::String& changeId,
                                const juce::var& project, const juce::String& errorCode, const juce::String& errorMessage,
                                const juce::var& payload) const;
        juce::var makeErrorResponse (const Request& request, const juce::String& errorCode, const juce::String& errorMessage) const;

        void cacheResponse (const juce::String& requestId, const juce::var& response, size_t bytes);
        const CachedResponse* findCachedResponse (const juce::String& requestId) const;

        //==============================================================================
        // Direct edits and undo
        juce::var executeGetJson (const Request& request);
        juce::var executeValidateJson (const Request& request);
        juce::var executeSetJson (const Request& request);
        juce::var executeUndo (const Request& request);

        void rememberUndo (UndoState step);
        void rememberCompletedChangeId (const juce::String& changeId);
        bool hasCompletedChangeId (const juce::String& changeId) const;

        //==============================================================================
        // Transactions
        static constexpr juce::int64 transactionLeaseMs = 30000;

        juce::var executePrepareSet (const Request& request);
        juce::var executeCommit (const Request& request);
        juce::var executeFinalize (const Request& request);
        juce::var executeRollback (const Request& request);
        juce::var executeAbortTransaction (const Request& request);
        juce::var executeGetTransactionStatus (const Request& request);

        void expireFinalizedTransactions (juce::int64 nowMs);
        void expireTransactionIfNeeded (juce::int64 nowMs);

    private:
        void handleAsyncUpdate() override;

        juce::int64 now() const;
        void rememberServedNavigation (bool contentChanged);
        juce::Result makeSnapshotOf (const juce::var& project, Snapshot& out, const juce::String& tooLargeMessage) const;
        juce::Result createPrivateFolder (const juce::File& folder) const;

        juce::var readRequest (const juce::File& requestFile, Request& request);
        /** The response as written, and its text; an answer too large to write becomes the
            error that says so. */
        std::pair<juce::var, juce::String> responseThatFits (const Request& request, const juce::var& response) const;
        bool writeResponse (const juce::String& responseName, const juce::var& response);
        bool writeResponseText (const juce::String& responseName, const juce::String& text);
        juce::var refuseIfReadOnly (const Request& request) const;
        /** The checks a set and a prepared change share: a fresh change id, the expected revision,
            writability, then the resolved candidate and its validation. Void when all pass.
        */
        juce::var checkProposedChange (const Request& request, Snapshot& candidate, juce::StringArray& servedKeys);
        juce::var refuseEndedTransaction (const Request& request, const char* notOpenMessage) const;
        juce::var refuseOtherTransaction (const Request& request, const char* notOpenMessage) const;
        juce::var answerRepeatedTransaction (const Request& request, const FinalizedTransaction& finalized, Content content) const;
        juce::var rollBackFinalized (const Request& request, FinalizedTransaction& finalized);
        /** How an open transaction ends: its change taken back or kept, by its lease or by a request. */
        enum class TransactionEnd
        {
            rolledBack,
            kept
        };

        enum class EndedBy
        {
            lease,
            request
        };

        void closeTransaction (TransactionEnd end, EndedBy endedBy);

        FinalizedTransaction* findFinalizedTransaction (const juce::String& transactionId);
        bool hasTerminalTransactionId (const juce::String& transactionId) const;
        bool hasCompletedRollbackTransactionId (const juce::String& transactionId) const;
        bool hasExpiredTransactionId (const juce::String& transactionId) const;
        void rememberTerminalTransactionId (const juce::String& transactionId);
        void rememberCompletedRollbackTransactionId (const juce::String& transactionId);

        const Config config;
        const TimeSource clock;

        const juce::File instancesRoot;
        const juce::String instanceId;
        const juce::File instanceFolder;
        const juce::File presenceFile;
        const juce::File requestsFolder;
        const juce::File responsesFolder;

        bool initialised = false;
        juce::int64 nextInitialiseAttemptMs = 0;
        juce::int64 nextPresenceMs = 0;

        mutable juce::SpinLock lastErrorLock;
        juce::String lastError;

        Snapshot currentSnapshot;
        juce::int64 lastRevision = 0;

        // The last export in canonical form and the state revision it was read at.
        mutable std::optional<std::pair<juce::uint64, Snapshot>> keptExport;
        juce::NamedValueSet servedNavigation;

        std::deque<CachedResponse> cachedResponses;
        size_t cachedResponseBytes = 0;

        std::deque<UndoState> undoStack;
        std::deque<juce::String> completedChangeIds;

        std::optional<TransactionState> transaction;
        std::deque<FinalizedTransaction> finalizedTransactions;
        std::deque<juce::String> terminalTransactionIds;
        std::deque<juce::String> completedRollbackTransactionIds;
        /** Ids whose lease ran out while open, so a late commit or finalize hears that it expired. */
        std::deque<juce::String> expiredTransactionIds;
        juce::String lastRecoveryTransactionId;
        juce::String lastRecoveryError;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (McpPluginBridge)
    };
}
