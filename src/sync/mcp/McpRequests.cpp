/*
 * Serves JSON requests that arrive as files in one folder by writing a JSON answer under the same
 * name in another. A poll takes the waiting files one at a time: each is screened by name, looked
 * up among answers already on disk or in memory, read under a size limit, parsed into a Request
 * and run. The answer is cached before it is written and the request file is deleted after its
 * answer is on disk, so a failed write costs a second write, not a second run. The operations
 * table drives both the field checks in the parser and the routing to an executor. Failures become
 * ordinary error answers built from the same, partly filled Request.
 */
#include "McpPluginBridge.h"

#include "McpBridgeSupport.h"
#include "io/AsciiCase.h"
#include "io/UntrustedJson.h"
#include "io/Utf8Text.h"

#include <algorithm>

namespace varnik
{
    namespace
    {
        // How far createdAtMs may lie ahead of the local clock, which absorbs small clock
        // differences. With now at 100000, a request created at 105000 passes and one created at
        // 105001 is refused.
        constexpr juce::int64 maxCreationLeadMs = 5000;

        // Stands in when a request's own file name cannot serve as a response name. A dashed UUID
        // is 36 hex digits and dashes, so it passes isSafeIdentifier.
        juce::String freshResponseName()
        {
            return varnik::ascii::toLowerCase (juce::Uuid().toDashedString());
        }

        // One row of the table below. A true flag makes parseRequest insist on that field; a false
        // one does not forbid it, and most optional fields are still checked for shape when
        // present.
        struct OperationNeeds
        {
            const char* name;
            // The rows fill these flags by position, so changing the order here without changing
            // the rows would still compile and shift the rules. The payload flag also routes the
            // request to executeProductResource.
            bool project, expectedRevision, transactionId, changeId, payload;
        };

        // A new row with payload set needs no further routing. One without it also needs a branch
        // in executeRequest, or it passes parsing and still ends in UNSUPPORTED_OPERATION.
        // get_transaction_status asks for no id because it reports on whichever transaction is
        // open.
        constexpr OperationNeeds operations[] = {
            { "get_json", false, false, false, false, false },
            { "validate_json", true, false, false, false, false },
            { "set_json", true, true, false, true, false },
            { "undo", false, true, false, true, false },
            { "prepare_set", true, true, true, true, false },
            { "commit", false, false, true, false, false },
            { "finalize", false, false, true, false, false },
            { "rollback", false, false, true, false, false },
            { "get_transaction_status", false, false, false, false, false },
            { "abort_transaction", false, false, true, false, false },
            { "korvu_list_output_profiles", false, false, false, false, true },
            { "korvu_get_output_profile", false, false, false, false, true },
            { "korvu_validate_output_profile", false, false, false, false, true },
            { "korvu_create_output_profile", false, false, false, false, true },
            { "korvu_update_output_profile", false, false, false, false, true },
            { "korvu_delete_output_profile", false, false, false, false, true },
            { "korvu_set_active_output_profile", false, false, false, false, true },
        };

        // The match is exact and case-sensitive. The returned pointer refers to the constant
        // table, so it stays valid; an unknown name gives null.
        const OperationNeeds* findOperation (const juce::String& name)
        {
            for (const auto& operation : operations)
                if (name == operation.name)
                    return &operation;

            return nullptr;
        }

        // Returns false in all cases, so a check can record its code and message and leave
        // parseRequest in a single statement.
        bool fail (juce::String& errorCode, juce::String& errorMessage, const char* code, const char* message)
        {
            errorCode = code;
            errorMessage = message;
            return false;
        }

        // The var takes a counted reference to the new object, which is freed with its last
        // holder.
        juce::var emptyObject() { return juce::var (new juce::DynamicObject()); }
    }

    //==============================================================================
    bool McpPluginBridge::isSafeIdentifier (const juce::String& text)
    {
        // With no slash or backslash allowed and no leading dot, an accepted text is a single path
        // component: "job-1.a" passes, "../job" and ".job" do not. Empty text is refused, which
        // lets the parser use an empty id to mean an absent one.
        return text.isNotEmpty() && text.length() <= 128 && ! text.startsWithChar ('.')
               && text.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._");
    }

    // Nothing is converted: a number where text is expected counts as a failure, just like a
    // missing property. On failure out keeps its former value.
    bool McpPluginBridge::readStringProperty (const juce::var& object, const juce::Identifier& name, juce::String& out)
    {
        const auto& value = object[name];

        if (! value.isString())
            return false;

        out = value.toString();
        return true;
    }

    // A value held as a double is refused even when it is whole, such as 1.0, and so are booleans
    // and numeric strings. A 32-bit integer is widened; on failure out is left alone.
    bool McpPluginBridge::readIntegerProperty (const juce::var& object, const juce::Identifier& name, juce::int64& out)
    {
        const auto& value = object[name];

        if (! value.isInt() && ! value.isInt64())
            return false;

        out = (juce::int64) value;
        return true;
    }

    // The code is picked by finding "4 MB" in the message, so the wording of snapshot errors
    // matters here: rewording that phrase would make an oversized snapshot report the fallback
    // code.
    juce::String McpPluginBridge::getSnapshotErrorCode (const juce::String& message, const juce::String& otherwise)
    {
        return varnik::ascii::containsIgnoreCase (message, "4 MB") ? juce::String ("MESSAGE_TOO_LARGE") : otherwise;
    }

    //==============================================================================
    bool McpPluginBridge::pollRequests()
    {
        auto files = requestsFolder.findChildFiles (juce::File::findFiles, false, "*.json");

        // The folder scan promises no order, so sorting decides who is served first. Names compare
        // as text, which puts "10.json" ahead of "9.json".
        std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
                   { return a.getFileName().compare (b.getFileName()) < 0; });

        const auto started = now();
        // Caps one poll by count, beside the time budget. The first file is taken whatever the
        // clock says, so even a tiny budget makes progress.
        const auto limit = juce::jmin (files.size(), maxRequestsPerTick);
        int answered = 0;

        // Each file is read, answered and deleted as one step; the budget is looked at only
        // between two, so a split never answers one twice or drops one.
        while (answered < limit && (answered == 0 || now() - started < tickBudgetMs))
            processRequestFile (files.getReference (answered++));

        // True means this listing held files that were not reached. A file whose answer could not
        // be written counts as answered here although it is still in the folder.
        return answered < files.size();
    }

    void McpPluginBridge::processRequestFile (const juce::File& requestFile)
    {
        // Error answers carry the revision fields of currentSnapshot, so it is brought up to date
        // before any can be built. A failure is passed over at this point; executeRequest
        // refreshes again and reports it.
        refreshCurrentSnapshot();

        const auto fileName = requestFile.getFileNameWithoutExtension();
        const auto nameIsSafe = isSafeIdentifier (fileName);

        // Only a safe name or a fresh id ever becomes a path, so no request reaches outside its folder.
        Request request;
        // An unsafe name gets a new id on each pass, so its answer cannot be found again in the
        // cache. No operation can be repeated that way, because parseRequest demands a safe
        // requestId equal to the file name.
        request.requestId = nameIsSafe ? fileName : freshResponseName();
        request.instanceId = instanceId;

        // Tested before size or content is looked at, so the link's target is not read. This
        // answer skips the cache; if it cannot be written, the link stays and is answered afresh.
        if (requestFile.isSymbolicLink())
        {
            if (writeResponse (request.requestId, makeErrorResponse (request, "INVALID_REQUEST", "Request files cannot be symbolic links")))
                requestFile.deleteFile();

            return;
        }

        // An answer on disk means the work is done and just the request file was left over, for
        // instance after a failed delete. Running it again could apply the same change twice.
        if (nameIsSafe && responsesFolder.getChildFile (fileName + ".json").existsAsFile())
        {
            requestFile.deleteFile();
            return;
        }

        // Covers an earlier failed write and a client that sends the same id again. The stored
        // answer goes out as it was, with the revisions of the time it was made.
        if (const auto* cached = findCachedResponse (request.requestId))
        {
            if (writeResponse (request.requestId, cached->response))
                requestFile.deleteFile();

            return;
        }

        // Both calls share request by reference. readRequest has filled it by the time the body of
        // responseThatFits runs, so a size refusal can name the parsed operation.
        const auto [response, text] = responseThatFits (request, readRequest (requestFile, request));
        // Caching must come before the write, whose failure leaves the request file to be met
        // again. The cost is counted as the UTF-8 size of the text, although the cache holds the
        // var.
        cacheResponse (request.requestId, response, utf8::byteCount (text));

        if (writeResponseText (request.requestId, text))
            requestFile.deleteFile();
    }

    // Yields a finished answer on each path, error or not. request is filled as far as parsing
    // got, so an error raised before the operation was read goes out with an empty operation.
    juce::var McpPluginBridge::readRequest (const juce::File& requestFile, Request& request)
    {
        // The size comes first: a FIFO reports 0 and is never opened, a huge file is never loaded.
        const auto size = requestFile.getSize();

        if (size <= 0)
            return makeErrorResponse (request, "INVALID_REQUEST", "Request file is empty");

        if (size > requestByteLimit)
            return makeErrorResponse (request, "MESSAGE_TOO_LARGE", "Request exceeds the 4 MB limit");

        juce::MemoryBlock bytes;

        // A file still growing after the size check is cut one byte past the limit and refused.
        if (juce::FileInputStream in (requestFile); in.openedOk())
            in.readIntoMemoryBlock (bytes, (ssize_t) requestByteLimit + 1);

        if ((juce::int64) bytes.getSize() > requestByteLimit)
            return makeErrorResponse (request, "MESSAGE_TOO_LARGE", "Request exceeds the 4 MB limit");

        // If the bytes do not convert to text, a void var stands in for the JSON, and parseRequest
        // refuses it as not being an object.
        const auto text = utf8::textFromBytes (bytes.getData(), bytes.getSize());
        const auto json = text.has_value() ? parseUntrustedJson (*text) : juce::var();

        juce::String errorCode, errorMessage;

        // The name comes from the file rather than from request.requestId, which may be a fresh id
        // that no client could have written into its request.
        if (! parseRequest (json, requestFile.getFileNameWithoutExtension(), request, errorCode, errorMessage))
            return makeErrorResponse (request, errorCode, errorMessage);

        return executeRequest (request);
    }

    // Returns the answer together with its text, so the text that was measured is the one written
    // and is not built twice. When the answer is replaced, the refusal is what gets cached too.
    std::pair<juce::var, juce::String> McpPluginBridge::responseThatFits (const Request& request, const juce::var& response) const
    {
        auto text = toJsonText (response);

        // Otherwise it would fail to write on every tick for good; the client hears why instead.
        if ((juce::int64) utf8::byteCount (text) > responseByteLimit)
        {
            const auto refusal = makeErrorResponse (request, "MESSAGE_TOO_LARGE", "MCP JSON output exceeds the 8 MB limit");
            return { refusal, toJsonText (refusal) };
        }

        return { response, std::move (text) };
    }

    bool McpPluginBridge::writeResponse (const juce::String& responseName, const juce::var& response)
    {
        return writeResponseText (responseName, toJsonText (response));
    }

    // responseName becomes a file name, so callers must pass a safe identifier or a fresh id. True
    // means the answer is in place and the request file may go; false means it must stay.
    bool McpPluginBridge::writeResponseText (const juce::String& responseName, const juce::String& text)
    {
        const auto written = writeJsonTextAtomically (responsesFolder.getChildFile (responseName + ".json"), text, responseByteLimit);

        if (written.failed())
        {
            // The request stays; the next tick writes the cached answer again without rerunning it.
            setLastError (written.getErrorMessage());
            return false;
        }

        clearLastError();
        return true;
    }

    //==============================================================================
    bool McpPluginBridge::parseRequest (const juce::var& json, const juce::String& fileName, Request& request,
                                        juce::String& errorCode, juce::String& errorMessage) const
    {
        // Checks run from envelope to target, operation, clock and fields, and the first failure
        // decides the code. request is written along the way, so after a failure it may be partly
        // filled.
        if (json.getDynamicObject() == nullptr)
            return fail (errorCode, errorMessage, "INVALID_REQUEST", "Request is not a JSON object");

        juce::String text;
        juce::int64 number = 0;

        if (! readStringProperty (json, "format", text) || text != "varnik-mcp-request")
            return fail (errorCode, errorMessage, "UNSUPPORTED_FORMAT", "Unsupported MCP request format");

        if (! readIntegerProperty (json, "version", number) || number != 1)
            return fail (errorCode, errorMessage, "UNSUPPORTED_VERSION", "Unsupported MCP request version");

        // The answer keeps the name the file's response is filed under, whatever the file claims.
        if (! readStringProperty (json, "requestId", text) || ! isSafeIdentifier (text))
            return fail (errorCode, errorMessage, "INVALID_REQUEST", "Request ID is invalid");

        // requestId is not copied into request: the caller already took it from the file name, and
        // this test makes the two equal.
        if (text != fileName)
            return fail (errorCode, errorMessage, "INVALID_REQUEST", "Request filename must match requestId");

        if (! readStringProperty (json, "instanceId", text) || text != instanceId)
            return fail (errorCode, errorMessage, "WRONG_INSTANCE", "Request targets a different plugin instance");

        // The text is stored before it is looked up, so the refusal of an unknown operation still
        // echoes the name the client sent.
        const auto hasOperationText = readStringProperty (json, "operation", request.operation);
        const auto* needs = hasOperationText ? findOperation (request.operation) : nullptr;

        if (needs == nullptr)
            return fail (errorCode, errorMessage, "UNSUPPORTED_OPERATION", "Unsupported MCP operation");

        // Both times must be positive and the expiry strictly later: created at 1000 and expiring
        // at 1000 is refused, expiring at 1001 is accepted by this check.
        if (! readIntegerProperty (json, "createdAtMs", request.createdAtMs) || ! readIntegerProperty (json, "expiresAtMs", request.expiresAtMs)
            || request.createdAtMs <= 0 || request.expiresAtMs <= request.createdAtMs)
            return fail (errorCode, errorMessage, "INVALID_REQUEST", "Request timestamps are invalid");

        const auto nowMs = now();

        if (request.createdAtMs - nowMs > maxCreationLeadMs)
            return fail (errorCode, errorMessage, "INVALID_REQUEST", "Request creation time is in the future");

        // The expiry moment itself is already too late: with expiresAtMs at 5000, a request is
        // served at 4999 and refused at 5000.
        if (nowMs >= request.expiresAtMs)
            return fail (errorCode, errorMessage, "REQUEST_EXPIRED", "Request has expired");

        // A field that is present must be valid even if the operation ignores it, so get_json with
        // expectedRevision 0 fails. The separate flag records presence for the check further down.
        if (json.hasProperty ("expectedRevision"))
        {
            if (! readIntegerProperty (json, "expectedRevision", request.expectedRevision) || request.expectedRevision <= 0)
                return fail (errorCode, errorMessage, "INVALID_REQUEST", "expectedRevision is invalid");

            request.hasExpectedRevision = true;
        }

        // The type is not judged here: a project that is not an object is refused further down,
        // and just for operations that need one. The clone separates the request from the parsed
        // document.
        if (json.hasProperty ("project"))
            request.project = json["project"].clone();

        if (json.hasProperty ("payload"))
        {
            request.payload = json["payload"].clone();

            // Stricter than project: a payload that is present must be an object for all
            // operations.
            if (request.payload.getDynamicObject() == nullptr)
                return fail (errorCode, errorMessage, "INVALID_REQUEST", "payload must be a JSON object");
        }

        // An empty id fails isSafeIdentifier, so once parsing succeeds an empty transactionId can
        // mean just one thing, that the client sent none.
        if (json.hasProperty ("transactionId")
            && (! readStringProperty (json, "transactionId", request.transactionId) || ! isSafeIdentifier (request.transactionId)))
            return fail (errorCode, errorMessage, "INVALID_REQUEST", "transactionId is invalid");

        // The same holds for changeId, and changeIdMismatch builds on it by reading an empty one
        // as no claim.
        if (json.hasProperty ("changeId") && (! readStringProperty (json, "changeId", request.changeId) || ! isSafeIdentifier (request.changeId)))
            return fail (errorCode, errorMessage, "INVALID_REQUEST", "changeId is invalid");

        // Missing fields are looked for after malformed ones, so set_json with expectedRevision 0
        // hears that the value is invalid, not that it is required.
        if (needs->project && request.project.getDynamicObject() == nullptr)
            return fail (errorCode, errorMessage, "INVALID_REQUEST", "This operation requires a project object");

        if (needs->expectedRevision && ! request.hasExpectedRevision)
            return fail (errorCode, errorMessage, "INVALID_REQUEST", "This operation requires expectedRevision");

        if (needs->transactionId && request.transactionId.isEmpty())
            return fail (errorCode, errorMessage, "INVALID_REQUEST", "This operation requires transactionId");

        if (needs->changeId && request.changeId.isEmpty())
            return fail (errorCode, errorMessage, "INVALID_REQUEST", "This operation requires changeId");

        if (needs->payload && request.payload.getDynamicObject() == nullptr)
            return fail (errorCode, errorMessage, "INVALID_REQUEST", "This operation requires a payload object");

        return true;
    }

    //==============================================================================
    juce::var McpPluginBridge::executeRequest (const Request& request)
    {
        const juce::String& operation = request.operation;

        // These operations go ahead of the refresh, so a project that cannot be captured does not
        // block them. Their revision fields come from the refresh in processRequestFile.
        if (const auto* needs = findOperation (operation); needs != nullptr && needs->payload)
            return executeProductResource (request);

        // The executors compare client revisions with currentSnapshot. A stale one could let a
        // change through that was based on an older project, so a failed refresh ends the request.
        if (const auto refreshed = refreshCurrentSnapshot(); refreshed.failed())
            return makeErrorResponse (request, getSnapshotErrorCode (refreshed.getErrorMessage()), refreshed.getErrorMessage());

        if (operation == "get_json")               return executeGetJson (request);
        if (operation == "validate_json")          return executeValidateJson (request);
        if (operation == "set_json")               return executeSetJson (request);
        if (operation == "undo")                   return executeUndo (request);
        if (operation == "prepare_set")            return executePrepareSet (request);
        if (operation == "commit")                 return executeCommit (request);
        if (operation == "finalize")               return executeFinalize (request);
        if (operation == "rollback")               return executeRollback (request);
        if (operation == "abort_transaction")      return executeAbortTransaction (request);
        if (operation == "get_transaction_status") return executeGetTransactionStatus (request);

        // Reached by a table row that has neither the payload flag nor a branch above.
        return makeErrorResponse (request, "UNSUPPORTED_OPERATION", "Unsupported MCP operation");
    }

    juce::var McpPluginBridge::executeProductResource (const Request& request)
    {
        // The handler is optional. Without one the client gets the same code as for an unknown
        // operation, with a message that tells the two apart.
        if (config.productResource == nullptr)
            return makeErrorResponse (request, "UNSUPPORTED_OPERATION", "Product resource operations are not supported by this plugin");

        ProductResourceResult result;
        const auto served = config.productResource (request.operation, request.payload, result);

        // The shape is checked before success, so a malformed payload hides even a failure's own
        // error code. A void payload is allowed and goes out as an empty object.
        if (! result.payload.isVoid() && result.payload.getDynamicObject() == nullptr)
            return makeErrorResponse (request, "INVALID_PRODUCT_RESOURCE_RESPONSE", "Product resource response payload must be a JSON object");

        if (served.failed())
        {
            // The handler's code is used if it looks like an identifier: "NAME_TAKEN" is passed
            // on, while an empty one or "name taken", with its space, becomes
            // PRODUCT_RESOURCE_FAILED.
            const auto code = isSafeIdentifier (result.errorCode) ? result.errorCode : juce::String ("PRODUCT_RESOURCE_FAILED");
            const auto reason = mcp::failureReason (served);
            const auto message = reason.isNotEmpty() ? reason : juce::String ("Product resource operation failed");
            // Built with makeResponse because makeErrorResponse would drop the payload, which may
            // carry details of the failure.
            return makeResponse (request, Answer::failed, Content::unchanged, {}, {}, code, message, result.payload);
        }

        return makeResponse (request, Answer::ok, contentOf (result.contentChanged), {}, {}, {}, {}, result.payload);
    }

    //==============================================================================
    juce::var McpPluginBridge::makeResponse (const Request& request, Answer answer, Content content, const juce::String& changeId,
                                             const juce::var& project, const juce::String& errorCode,
                                             const juce::String& errorMessage, const juce::var& payload) const
    {
        // All fields are set in each answer, so clients see one fixed shape. The revisions are
        // read from currentSnapshot at this moment, so a caller that changes the project must do
        // so before building its answer.
        auto* response = new juce::DynamicObject();
        // Owns the object from the start. The var is const, but the object behind it can still be
        // filled through the raw pointer.
        const juce::var result (response);

        response->setProperty ("format", "varnik-mcp-response");
        response->setProperty ("version", 1);
        response->setProperty ("requestId", request.requestId);
        response->setProperty ("instanceId", instanceId);
        response->setProperty ("operation", request.operation);
        response->setProperty ("ok", answer == Answer::ok);
        response->setProperty ("revision", currentSnapshot.revision);
        response->setProperty ("contentRevision", currentSnapshot.contentRevision);
        response->setProperty ("contentChanged", content == Content::changed);
        response->setProperty ("changeId", changeId);
        // A missing project becomes a void value, while a missing payload becomes an empty object.
        // Cloning keeps later changes to the snapshot out of an answer that sits in the cache.
        response->setProperty ("project", project.getDynamicObject() != nullptr ? project.clone() : juce::var());
        response->setProperty ("payload", payload.getDynamicObject() != nullptr ? payload.clone() : emptyObject());
        response->setProperty ("errorCode", errorCode);
        response->setProperty ("errorMessage", errorMessage);
        return result;
    }

    // Echoes the client's own changeId, empty if none was sent. The revision fields are still
    // filled, so a client refused over a conflict learns where the project stands.
    juce::var McpPluginBridge::makeErrorResponse (const Request& request, const juce::String& errorCode, const juce::String& errorMessage) const
    {
        return makeResponse (request, Answer::failed, Content::unchanged, request.changeId, {}, errorCode, errorMessage, {});
    }

    // The first answer for an id wins; a second call with the same id changes neither the entry
    // nor the byte total.
    void McpPluginBridge::cacheResponse (const juce::String& requestId, const juce::var& response, size_t bytes)
    {
        if (findCachedResponse (requestId) != nullptr)
            return;

        // Every response is built afresh around deep copies and never changed after, so the
        // cache may hold it as it is.
        cachedResponses.push_back ({ requestId, response, bytes });
        // The total must equal the sum over the entries. With a byte limit of 10 and entries of 4,
        // 5 and 3, it reaches 12; dropping the oldest brings it to 8. A single entry above the
        // limit stays, so the newest answer can still be resent.
        cachedResponseBytes += bytes;

        // An evicted answer is as good as collected: a repeat of its request runs afresh.
        while (cachedResponses.size() > mcp::idMemorySize
               || (cachedResponses.size() > 1 && (juce::int64) cachedResponseBytes > responseCacheByteLimit))
        {
            // Subtracted before the pop, since the entry's size is gone afterwards.
            cachedResponseBytes -= cachedResponses.front().bytes;
            cachedResponses.pop_front();
        }
    }

    // The pointer refers to an entry of the cache, so use it before the next cacheResponse call,
    // which may evict that entry.
    const McpPluginBridge::CachedResponse* McpPluginBridge::findCachedResponse (const juce::String& requestId) const
    {
        for (const auto& cached : cachedResponses)
            if (cached.requestId == requestId)
                return &cached;

        return nullptr;
    }
}
