/*
 * Answers the requests that read, check, replace or undo the project in one step, without a
 * transaction. A replacement passes checkProposedChange, is applied as a snapshot, and then leaves
 * an undo step, a used change id, a notification and a fresh presence file. Undo takes the newest
 * step back, provided the content is still what that step left behind. The methods share
 * currentSnapshot, undoStack and completedChangeIds, and touch the last two only after an apply or
 * restore has succeeded or proved needless.
 */
#include "McpPluginBridge.h"

#include "McpBridgeSupport.h"

namespace varnik
{
    namespace
    {
        constexpr size_t maxUndoSteps = 10;
        constexpr size_t maxUndoBytes = 16777216;
    }

    // A void var means the request may go on; anything else is the finished refusal to send back.
    // checkProposedChange follows the same convention.
    juce::var McpPluginBridge::refuseIfReadOnly (const Request& request) const
    {
        if (juce::String reason; ! ensureWritable (reason))
            return makeErrorResponse (request, getReadOnlyErrorCode (reason), reason);

        return {};
    }

    // Runs from the cheap checks to the costly ones: used id, revision, write access, then
    // building the candidate and the plugin's own validation. The first failure decides the error
    // code, so a repeated id is reported as DUPLICATE_CHANGE even when its revision is outdated
    // too. When the result is void, candidate holds the project to apply.
    juce::var McpPluginBridge::checkProposedChange (const Request& request, Snapshot& candidate, juce::StringArray& servedKeys)
    {
        if (hasCompletedChangeId (request.changeId))
            return makeErrorResponse (request, "DUPLICATE_CHANGE", "changeId has already been used");

        // The client must have based its change on the present state; otherwise its whole-project
        // replacement would silently undo what happened since.
        if (request.expectedRevision != currentSnapshot.revision)
            return makeErrorResponse (request, "REVISION_CONFLICT", "Project revision has changed");

        if (auto refused = refuseIfReadOnly (request); ! refused.isVoid())
            return refused;

        servedKeys = selectServedNavigationKeys (request.project);
        juce::String code;

        if (const auto resolved = makeResolvedSnapshot (request.project, servedKeys, candidate, code); resolved.failed())
        {
            const auto message = resolved.getErrorMessage();
            return makeErrorResponse (request, getSnapshotErrorCode (message, code), message);
        }

        if (const auto validated = config.validateJson (candidate.project); validated.failed())
            return makeErrorResponse (request, "VALIDATION_FAILED", validated.getErrorMessage());

        return {};
    }

    //==============================================================================
    juce::var McpPluginBridge::executeGetJson (const Request& request)
    {
        return makeResponse (request, Answer::ok, Content::unchanged, {}, currentSnapshot.project, {}, {}, {});
    }

    juce::var McpPluginBridge::executeValidateJson (const Request& request)
    {
        // A dry run: neither revision nor write access is checked and no change id is used up. The
        // answer carries the candidate's project, not the current one.
        Snapshot candidate;

        if (const auto made = makeCandidateSnapshot (request.project, candidate); made.failed())
        {
            const auto message = made.getErrorMessage();
            return makeErrorResponse (request, getSnapshotErrorCode (message, "INVALID_PROJECT"), message);
        }

        if (const auto validated = config.validateJson (candidate.project); validated.failed())
            return makeErrorResponse (request, "VALIDATION_FAILED", validated.getErrorMessage());

        return makeResponse (request, Answer::ok, Content::unchanged, {}, candidate.project, {}, {}, {});
    }

    juce::var McpPluginBridge::executeSetJson (const Request& request)
    {
        // Direct edits and transactions exclude each other, so set and undo are both refused while
        // one is open.
        if (transaction.has_value())
            return makeErrorResponse (request, "TRANSACTION_BUSY", "Another MCP transaction is active");

        Snapshot candidate;
        juce::StringArray servedKeys;

        if (auto refused = checkProposedChange (request, candidate, servedKeys); ! refused.isVoid())
            return refused;

        // Nothing to apply, so there is no undo step and no notification. The id is used up all
        // the same, and a repeat gets DUPLICATE_CHANGE.
        if (candidate.canonicalJson == currentSnapshot.canonicalJson)
        {
            rememberCompletedChangeId (request.changeId);
            return makeResponse (request, Answer::ok, Content::unchanged, request.changeId, currentSnapshot.project, {}, {}, {});
        }

        // A copy, so that the undo step keeps the state from before the apply.
        const auto previous = currentSnapshot;
        Snapshot applied;
        juce::String code, message;

        // A failed apply keeps the change id unused, so the client may try again with it.
        if (applySnapshot (candidate, previous, applied, code, message).failed())
            return makeErrorResponse (request, code, message);

        // Moving only the view is no step to undo.
        if (applied.contentRevision != previous.contentRevision)
            rememberUndo ({ previous, applied.contentRevision, {} });

        // Only now is the change certain. The id is remembered first, then listeners are told,
        // then the presence file shows the new revision.
        rememberCompletedChangeId (request.changeId);
        notifyApplied (request.changeId);
        writePresenceNow();
        // Answers with what the apply reported back in applied, which need not equal the candidate
        // that was sent.
        return makeResponse (request, Answer::ok, Content::changed, request.changeId, applied.project, {}, {}, {});
    }

    juce::var McpPluginBridge::executeUndo (const Request& request)
    {
        if (transaction.has_value())
            return makeErrorResponse (request, "TRANSACTION_BUSY", "Another MCP transaction is active");

        if (hasCompletedChangeId (request.changeId))
            return makeErrorResponse (request, "DUPLICATE_CHANGE", "changeId has already been used");

        if (auto refused = refuseIfReadOnly (request); ! refused.isVoid())
            return refused;

        if (undoStack.empty())
            return makeErrorResponse (request, "NO_UNDO", "No MCP change is available to undo");

        // Compares content revisions, so this check lets a step be undone after a move of the view
        // alone. Once the content has changed in another way, restoring the old project would
        // discard that change.
        if (currentSnapshot.contentRevision != undoStack.back().contentRevisionAfter)
            return makeErrorResponse (request, "UNDO_CONFLICT", "Project changed after the MCP update");

        if (request.expectedRevision != currentSnapshot.revision)
            return makeErrorResponse (request, "REVISION_CONFLICT", "Project revision has changed");

        Snapshot restored;
        juce::String code, message;

        // A failed restore leaves both the step and the change id unused, so the client can try
        // again.
        if (restoreSnapshot (undoStack.back().previous, restored, code, message).failed())
            return makeErrorResponse (request, code, message);

        undoStack.pop_back();
        rememberCompletedChangeId (request.changeId);
        notifyApplied (request.changeId);
        writePresenceNow();
        return makeResponse (request, Answer::ok, Content::changed, request.changeId, restored.project, {}, {}, {});
    }

    //==============================================================================
    void McpPluginBridge::rememberUndo (UndoState step)
    {
        undoStack.push_back (std::move (step));

        // Measured again after each removal. With three steps of 6 MiB the total of 18 MiB exceeds
        // the 16 MiB limit, so the oldest goes and 12 MiB remain; an eleventh small step also
        // pushes out the oldest.
        const auto totalBytes = [this]
        {
            size_t bytes = 0;

            for (const auto& kept : undoStack)
                bytes += kept.previous.canonicalJson.getNumBytesAsUTF8();

            return bytes;
        };

        // The newest step always stays, however large.
        while (undoStack.size() > 1 && (undoStack.size() > maxUndoSteps || totalBytes() > maxUndoBytes))
            undoStack.pop_front();
    }

    // Remembers the latest 256 ids; an older one drops out and would be accepted again. An empty
    // id is not stored, so it never counts as a duplicate.
    void McpPluginBridge::rememberCompletedChangeId (const juce::String& changeId)
    {
        mcp::rememberId (completedChangeIds, changeId);
    }

    bool McpPluginBridge::hasCompletedChangeId (const juce::String& changeId) const
    {
        return mcp::containsId (completedChangeIds, changeId);
    }
}
