/*
 * Carries a project change through prepare, commit and finalize, with rollback possible until the
 * finalized record is dropped. Prepare checks a candidate and takes the single open slot, commit
 * applies it and restarts the lease, and finalize moves it to a list of finished records and
 * leaves an undo step. Handlers look for an already finished transaction first, so a client that
 * lost an answer can repeat its call without repeating the effect. Conflicts are found by
 * comparing stored revisions with currentSnapshot, which has to be refreshed before these methods
 * run.
 */
#include "McpPluginBridge.h"

#include "McpBridgeSupport.h"

#include <limits>

namespace varnik
{
    namespace
    {
        // A request without a changeId agrees with any transaction: an empty one against "c1" is
        // no mismatch, "c2" against "c1" is.
        bool changeIdMismatch (const McpPluginBridge::Request& request, const juce::String& transactionChangeId)
        {
            return request.changeId.isNotEmpty() && request.changeId != transactionChangeId;
        }
    }

    //==============================================================================
    juce::var McpPluginBridge::executePrepareSet (const Request& request)
    {
        if (transaction.has_value())
            return makeErrorResponse (request, "TRANSACTION_BUSY", "Another MCP transaction is active");

        // Later calls find a transaction by its id alone, so reusing one could make a repeated
        // commit or rollback act on the wrong change.
        if (findFinalizedTransaction (request.transactionId) != nullptr || hasTerminalTransactionId (request.transactionId))
            return makeErrorResponse (request, "DUPLICATE_TRANSACTION", "transactionId has already been used");

        // Built on the side and moved into place at the end, so a refused proposal leaves the slot
        // free.
        TransactionState opened;

        if (auto refused = checkProposedChange (request, opened.candidate, opened.servedNavigationKeys); ! refused.isVoid())
            return refused;

        opened.transactionId = request.transactionId;
        opened.changeId = request.changeId;
        // Serves twice: commit checks that the project still matches it, and rollback restores it.
        opened.base = currentSnapshot;

        // Foretells the revision for status reports. From revision 7, different content gives 8
        // and equal content stays at 7; at the largest int64 it is not raised, which avoids
        // overflow.
        const auto willChange = opened.candidate.contentRevision != opened.base.contentRevision
                                && opened.base.revision < std::numeric_limits<juce::int64>::max();
        opened.candidate.revision = opened.base.revision + (willChange ? 1 : 0);
        opened.leaseUntilMs = now() + transactionLeaseMs;
        transaction = std::move (opened);

        // The changeId is recorded now, before anything has been applied. The answer below carries
        // the project as it stands, not the candidate.
        rememberCompletedChangeId (request.changeId);
        return makeResponse (request, Answer::ok, Content::unchanged, request.changeId, currentSnapshot.project, {}, {}, {});
    }

    juce::var McpPluginBridge::executeCommit (const Request& request)
    {
        if (const auto* finalized = findFinalizedTransaction (request.transactionId))
        {
            if (changeIdMismatch (request, finalized->changeId))
                return makeErrorResponse (request, "CHANGE_ID_MISMATCH", "changeId does not match the transaction");

            // Repeats what the first commit reported, including whether the content changed,
            // although the transaction has since been finalized.
            return answerRepeatedTransaction (request, *finalized, contentOf (mcp::changedContent (*finalized)));
        }

        if (auto refused = refuseEndedTransaction (request, "Transaction is not prepared"); ! refused.isVoid())
            return refused;

        // Valid because the refusal check came back void, which means a transaction with this id
        // is open. It is a reference because phase and lease are updated in place.
        auto& open = *transaction;

        // A repeated commit is answered before the lease is looked at, and it does not extend the
        // lease.
        if (open.phase == TransactionState::Phase::committed)
            return makeResponse (request, Answer::ok, contentOf (mcp::changedContent (open)), open.changeId, open.committed.project, {}, {}, {});

        if (now() >= open.leaseUntilMs)
            return makeErrorResponse (request, "TRANSACTION_EXPIRED", "Transaction has expired");

        // Stricter than finalize and rollback, which compare content alone: here a revision that
        // moved with the same content also blocks the commit.
        if (currentSnapshot.contentRevision != open.base.contentRevision || currentSnapshot.revision != open.base.revision)
            return makeErrorResponse (request, "TRANSACTION_CONFLICT", "Project changed after prepare_set");

        if (auto refused = refuseIfReadOnly (request); ! refused.isVoid())
            return refused;

        // Navigation values the client only echoed come from the instance as it is now.
        Snapshot candidate;
        juce::String code, message;

        // Resolves into a separate candidate, so the prepared one stays as it was and a failed
        // commit can be tried again.
        if (const auto resolved = makeResolvedSnapshot (open.candidate.project, open.servedNavigationKeys, candidate, code); resolved.failed())
            return makeErrorResponse (request, code, resolved.getErrorMessage());

        // With nothing to apply, the phase still moves on so that the client can finalize as
        // usual. No change is announced.
        if (candidate.canonicalJson == currentSnapshot.canonicalJson)
        {
            open.committed = currentSnapshot;
            open.phase = TransactionState::Phase::committed;
            open.leaseUntilMs = now() + transactionLeaseMs;
            return makeResponse (request, Answer::ok, Content::unchanged, open.changeId, currentSnapshot.project, {}, {}, {});
        }

        // A copy, so the state handed over as previous does not shift if currentSnapshot is
        // updated during the call.
        const auto previous = currentSnapshot;
        Snapshot applied;

        // On failure the phase stays prepared, so the client can retry or roll back while the
        // lease runs.
        if (applySnapshot (candidate, previous, applied, code, message).failed())
            return makeErrorResponse (request, code, message);

        // Keeps the snapshot that was applied rather than the proposed one; finalize, rollback and
        // lease recovery compare the project against it.
        open.committed = applied;
        open.phase = TransactionState::Phase::committed;
        open.leaseUntilMs = now() + transactionLeaseMs;
        notifyApplied (open.changeId);
        writePresenceNow();
        return makeResponse (request, Answer::ok, Content::changed, open.changeId, applied.project, {}, {}, {});
    }

    juce::var McpPluginBridge::executeFinalize (const Request& request)
    {
        if (const auto* finalized = findFinalizedTransaction (request.transactionId))
        {
            if (changeIdMismatch (request, finalized->changeId))
                return makeErrorResponse (request, "CHANGE_ID_MISMATCH", "changeId does not match the transaction");

            // Finalizing does not alter the project, so a repeat reports unchanged content even if
            // the commit changed it.
            return answerRepeatedTransaction (request, *finalized, Content::unchanged);
        }

        if (auto refused = refuseEndedTransaction (request, "Transaction is not active"); ! refused.isVoid())
            return refused;

        const auto& open = *transaction;

        if (open.phase != TransactionState::Phase::committed)
            return makeErrorResponse (request, "TRANSACTION_NOT_COMMITTED", "Transaction must be committed first");

        const auto nowMs = now();

        if (nowMs >= open.leaseUntilMs)
            return makeErrorResponse (request, "TRANSACTION_EXPIRED", "Transaction has expired");

        // The transaction stays open after this refusal. If the project still differs when the
        // lease runs out, the expiry pass closes it and keeps the project as it is.
        if (currentSnapshot.contentRevision != open.committed.contentRevision)
            return makeErrorResponse (request, "TRANSACTION_CONFLICT", "Project changed after commit");

        // Copies what it needs, since the reset below ends the open reference. The record is kept
        // until the later of two times: finalizing at 50000 with a lease length of 30000 and a
        // lease ending at 75000 gives 80000.
        FinalizedTransaction finalized { open.transactionId, open.changeId, open.base, open.committed,
                                         juce::jmax (nowMs + transactionLeaseMs, open.leaseUntilMs) };

        // A change that only moved the view leaves nothing to undo.
        if (mcp::changedContent (finalized))
            rememberUndo ({ finalized.base, finalized.committed.contentRevision, finalized.transactionId });

        // The local has been moved from after this line, so the answer reads changeId from the
        // stored record.
        finalizedTransactions.push_back (std::move (finalized));
        transaction.reset();
        return makeResponse (request, Answer::ok, Content::unchanged, finalizedTransactions.back().changeId, currentSnapshot.project, {}, {}, {});
    }

    juce::var McpPluginBridge::executeRollback (const Request& request)
    {
        if (auto* finalized = findFinalizedTransaction (request.transactionId))
            return rollBackFinalized (request, *finalized);

        // Must precede the terminal check, because a rolled-back id is in both lists. The
        // transaction's own changeId is gone by now, so the client's is echoed unchecked.
        if (hasCompletedRollbackTransactionId (request.transactionId))
            return makeResponse (request, Answer::ok, Content::unchanged, request.changeId, currentSnapshot.project, {}, {}, {});

        if (hasTerminalTransactionId (request.transactionId))
            return makeErrorResponse (request, "DUPLICATE_TRANSACTION", "transactionId has already completed");

        if (auto refused = refuseOtherTransaction (request, "Transaction is not active"); ! refused.isVoid())
            return refused;

        // A copy, because closeTransaction empties the slot before the answer is built from
        // changeId. The lease is not checked: an overdue transaction that is still open can be
        // rolled back.
        const auto open = *transaction;

        if (open.phase == TransactionState::Phase::prepared)
        {
            closeTransaction (TransactionEnd::rolledBack, EndedBy::request);
            return makeResponse (request, Answer::ok, Content::unchanged, open.changeId, currentSnapshot.project, {}, {}, {});
        }

        // Restoring the base would wipe out edits made after the commit, so the transaction is
        // left open and the project untouched.
        if (currentSnapshot.contentRevision != open.committed.contentRevision)
            return makeErrorResponse (request, "ROLLBACK_CONFLICT", "Project changed after commit");

        if (! mcp::changedContent (open))
        {
            closeTransaction (TransactionEnd::rolledBack, EndedBy::request);
            return makeResponse (request, Answer::ok, Content::unchanged, open.changeId, currentSnapshot.project, {}, {}, {});
        }

        Snapshot restored;
        juce::String code, message;

        // A failed restore leaves the transaction committed and open, so the rollback can be
        // requested again.
        if (restoreSnapshot (open.base, restored, code, message).failed())
            return makeErrorResponse (request, code, message);

        notifyApplied (open.changeId);
        closeTransaction (TransactionEnd::rolledBack, EndedBy::request);
        writePresenceNow();
        return makeResponse (request, Answer::ok, Content::changed, open.changeId, restored.project, {}, {}, {});
    }

    // Follows the rollback path in full, so aborting also takes back a committed or finalized
    // change.
    juce::var McpPluginBridge::executeAbortTransaction (const Request& request)
    {
        return executeRollback (request);
    }

    juce::var McpPluginBridge::rollBackFinalized (const Request& request, FinalizedTransaction& finalized)
    {
        if (changeIdMismatch (request, finalized.changeId))
            return makeErrorResponse (request, "CHANGE_ID_MISMATCH", "changeId does not match the transaction");

        if (currentSnapshot.contentRevision != finalized.committed.contentRevision)
            return makeErrorResponse (request, "ROLLBACK_CONFLICT", "Project changed after finalize");

        // Copied out first: removing the record from the list ends the reference.
        const auto ended = finalized;
        // Run on success alone, so a failed restore keeps the record and its undo step for another
        // try. After it runs, the finalized parameter refers to a removed element and must not be
        // used.
        const auto forget = [this, &ended]
        {
            std::erase_if (finalizedTransactions, [&ended] (const FinalizedTransaction& kept)
                           { return kept.transactionId == ended.transactionId; });
            rememberTerminalTransactionId (ended.transactionId);
            rememberCompletedRollbackTransactionId (ended.transactionId);
        };

        if (! mcp::changedContent (ended))
        {
            forget();
            return makeResponse (request, Answer::ok, Content::unchanged, ended.changeId, currentSnapshot.project, {}, {}, {});
        }

        Snapshot restored;
        juce::String code, message;

        if (restoreSnapshot (ended.base, restored, code, message).failed())
            return makeErrorResponse (request, code, message);

        notifyApplied (ended.changeId);
        // The project is back at the base this step would restore, so the step goes too. The
        // branch without a content change skips this, since finalize recorded no step there.
        std::erase_if (undoStack, [&ended] (const UndoState& step) { return step.transactionId == ended.transactionId; });
        forget();
        writePresenceNow();
        return makeResponse (request, Answer::ok, Content::changed, ended.changeId, restored.project, {}, {}, {});
    }

    juce::var McpPluginBridge::executeGetTransactionStatus (const Request& request)
    {
        // The request's transactionId is not consulted. Without an open transaction the fields
        // fall back to empty strings, zeros and a void nextJson.
        const auto* open = transaction.has_value() ? &*transaction : nullptr;

        auto* status = new juce::DynamicObject();
        const juce::var payload (status);

        status->setProperty ("phase", open == nullptr ? "IDLE" : open->phase == TransactionState::Phase::committed ? "COMMITTED" : "PREPARED");
        status->setProperty ("transactionId", open != nullptr ? open->transactionId : juce::String());
        status->setProperty ("changeId", open != nullptr ? open->changeId : juce::String());
        status->setProperty ("leaseUntilMs", open != nullptr ? open->leaseUntilMs : (juce::int64) 0);
        status->setProperty ("currentRevision", currentSnapshot.revision);
        status->setProperty ("currentContentRevision", currentSnapshot.contentRevision);
        status->setProperty ("currentJson", currentSnapshot.project.clone());
        // The next fields describe the candidate as prepared, and they still do so after the
        // commit.
        status->setProperty ("nextRevision", open != nullptr ? open->candidate.revision : (juce::int64) 0);
        status->setProperty ("nextContentRevision", open != nullptr ? open->candidate.contentRevision : juce::String());
        status->setProperty ("nextJson", open != nullptr ? open->candidate.project.clone() : juce::var());
        // Set by lease expiry. An id with an empty error means the automatic rollback went
        // through; a text means it failed or was skipped.
        status->setProperty ("lastRecoveryTransactionId", lastRecoveryTransactionId);
        status->setProperty ("lastRecoveryError", lastRecoveryError);

        return makeResponse (request, Answer::ok, Content::unchanged, {}, {}, {}, {}, payload);
    }

    //==============================================================================
    juce::var McpPluginBridge::refuseEndedTransaction (const Request& request, const char* notOpenMessage) const
    {
        // A client that lost its answer must tell a change its lease rolled back from one that stuck.
        if (hasExpiredTransactionId (request.transactionId))
            return makeErrorResponse (request, "TRANSACTION_EXPIRED", "Transaction has expired");

        // Comes second because an id closed by its lease is in both lists, and this check would
        // hide the expiry.
        if (hasTerminalTransactionId (request.transactionId))
            return makeErrorResponse (request, "DUPLICATE_TRANSACTION", "transactionId has already completed");

        return refuseOtherTransaction (request, notOpenMessage);
    }

    // A void result means the open transaction is the one asked for, which is what lets callers
    // dereference transaction. The test for an empty slot has to come first for the same reason.
    juce::var McpPluginBridge::refuseOtherTransaction (const Request& request, const char* notOpenMessage) const
    {
        if (! transaction.has_value())
            return makeErrorResponse (request, "TRANSACTION_NOT_FOUND", notOpenMessage);

        if (transaction->transactionId != request.transactionId)
            return makeErrorResponse (request, "TRANSACTION_BUSY", "Another MCP transaction is active");

        if (changeIdMismatch (request, transaction->changeId))
            return makeErrorResponse (request, "CHANGE_ID_MISMATCH", "changeId does not match the transaction");

        return {};
    }

    // Sends the project as it was committed, even if it has changed since, while the revision
    // fields describe the current one.
    juce::var McpPluginBridge::answerRepeatedTransaction (const Request& request, const FinalizedTransaction& finalized, Content content) const
    {
        return makeResponse (request, Answer::ok, content, finalized.changeId, finalized.committed.project, {}, {}, {});
    }
}
