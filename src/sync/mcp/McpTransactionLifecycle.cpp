/*
 * Ends transactions that clients leave behind and records how they ended. One pass drops finalized
 * records whose time is up; the other acts on the open transaction once its lease has run out,
 * closing a prepared one and restoring the base of a committed one unless the project has moved
 * on. If a restore fails, the transaction stays open and is tried again later. Closing files the
 * id in lists, which the request handlers consult to answer repeats and refuse reuse.
 */
#include "McpPluginBridge.h"

#include "McpBridgeSupport.h"

#include <algorithm>

namespace varnik
{
    namespace
    {
        // Pause between recovery attempts: after a failure at 20000, calls before 21000 return
        // without trying.
        constexpr juce::int64 recoveryRetryMs = 1000;
    }

    void McpPluginBridge::expireFinalizedTransactions (juce::int64 nowMs)
    {
        // Its undo step, if any, stays: the change has stuck.
        while (true)
        {
            // The search starts over after each erase, because erasing invalidates the iterator. A
            // record whose keepUntilMs equals nowMs is already due.
            const auto due = std::find_if (finalizedTransactions.begin(), finalizedTransactions.end(),
                                           [nowMs] (const FinalizedTransaction& finalized) { return finalized.keepUntilMs <= nowMs; });

            if (due == finalizedTransactions.end())
                return;

            // Must come before the erase, which destroys the record that holds the id.
            rememberTerminalTransactionId (due->transactionId);
            finalizedTransactions.erase (due);
        }
    }

    void McpPluginBridge::expireTransactionIfNeeded (juce::int64 nowMs)
    {
        if (! transaction.has_value() || nowMs < transaction->leaseUntilMs)
            return;

        // A copy, readable even after closeTransaction resets the original. Changes that must
        // last, such as the next attempt time, have to be written through transaction.
        const auto open = *transaction;

        if (open.phase == TransactionState::Phase::prepared)
        {
            // The project was never touched.
            lastRecoveryTransactionId = open.transactionId;
            lastRecoveryError.clear();
            closeTransaction (TransactionEnd::rolledBack, EndedBy::lease);
            return;
        }

        if (nowMs < open.nextRecoveryAttemptMs)
            return;

        if (const auto refreshed = refreshCurrentSnapshot(); refreshed.failed())
        {
            setLastError (refreshed.getErrorMessage());
            // The transaction stays open while it waits, so prepare_set keeps answering
            // TRANSACTION_BUSY until a later attempt settles it.
            transaction->nextRecoveryAttemptMs = nowMs + recoveryRetryMs;
            return;
        }

        lastRecoveryTransactionId = open.transactionId;
        lastRecoveryError.clear();

        if (currentSnapshot.contentRevision != open.committed.contentRevision)
        {
            // Someone built on the committed project; taking it back would lose their work.
            lastRecoveryError = "Committed project changed independently; automatic rollback was skipped";
            closeTransaction (TransactionEnd::kept, EndedBy::lease);
            return;
        }

        // The commit left the content as it was, so the transaction closes as rolled back without
        // touching the project.
        if (! mcp::changedContent (open))
        {
            closeTransaction (TransactionEnd::rolledBack, EndedBy::lease);
            return;
        }

        Snapshot restored;
        juce::String code, message;

        if (restoreSnapshot (open.base, restored, code, message).failed())
        {
            setLastError ("Automatic MCP rollback failed: " + message);
            lastRecoveryError = message;
            transaction->nextRecoveryAttemptMs = nowMs + recoveryRetryMs;
            return;
        }

        notifyApplied (open.changeId);
        closeTransaction (TransactionEnd::rolledBack, EndedBy::lease);
        writePresenceNow();
    }

    // Needs an open transaction, which it dereferences unchecked. The id is copied first because
    // the reset destroys it.
    void McpPluginBridge::closeTransaction (TransactionEnd end, EndedBy endedBy)
    {
        const auto id = transaction->transactionId;

        // A rolled-back id lands in two lists, so a repeated rollback is answered as done. A kept
        // one is just terminal, and rolling it back is refused.
        if (end == TransactionEnd::rolledBack)
            rememberCompletedRollbackTransactionId (id);

        rememberTerminalTransactionId (id);

        // Lets a late commit or finalize hear TRANSACTION_EXPIRED instead of
        // DUPLICATE_TRANSACTION.
        if (endedBy == EndedBy::lease)
            mcp::rememberId (expiredTransactionIds, id);

        transaction.reset();
    }

    //==============================================================================
    McpPluginBridge::FinalizedTransaction* McpPluginBridge::findFinalizedTransaction (const juce::String& transactionId)
    {
        for (auto& finalized : finalizedTransactions)
            if (finalized.transactionId == transactionId)
                return &finalized;

        return nullptr;
    }

    bool McpPluginBridge::hasTerminalTransactionId (const juce::String& transactionId) const
    {
        return mcp::containsId (terminalTransactionIds, transactionId);
    }

    bool McpPluginBridge::hasCompletedRollbackTransactionId (const juce::String& transactionId) const
    {
        return mcp::containsId (completedRollbackTransactionIds, transactionId);
    }

    bool McpPluginBridge::hasExpiredTransactionId (const juce::String& transactionId) const
    {
        return mcp::containsId (expiredTransactionIds, transactionId);
    }

    void McpPluginBridge::rememberTerminalTransactionId (const juce::String& transactionId)
    {
        mcp::rememberId (terminalTransactionIds, transactionId);
    }

    void McpPluginBridge::rememberCompletedRollbackTransactionId (const juce::String& transactionId)
    {
        mcp::rememberId (completedRollbackTransactionIds, transactionId);
    }
}
