/*
 * Turns the project the plug-in exports into canonical snapshots, tells content changes from mere
 * view changes, and applies or restores a project with a check afterwards and a way back. A read
 * runs from exportJson through the canonical form to a digest, and refreshCurrentSnapshot then
 * gives it a revision number. An incoming project gets its navigation values settled, passes
 * through resolveJson and becomes a snapshot by the same route, so its digest can be compared with
 * what the instance exports once it is applied. currentSnapshot and lastRevision carry the state
 * between calls, and every refresh replaces both.
 */
#include "McpPluginBridge.h"

#include "McpBridgeSupport.h"
#include "io/Utf8Text.h"

#include <juce_cryptography/juce_cryptography.h>

#include <limits>

namespace varnik
{
    namespace
    {
        // At the cap, the 65th distinct value of a key pushes out the one first served, so 64
        // remain.
        constexpr int maxServedValuesPerKey = 64;

        juce::String sha256Of (const juce::String& text)
        {
            return juce::SHA256 (text.toRawUTF8(), text.getNumBytesAsUTF8()).toHexString();
        }

        // Fills both out-parameters and returns the matching failure, so a caller can report and
        // leave in one statement.
        juce::Result failWith (juce::String& errorCode, juce::String& errorMessage, const juce::String& code, const juce::String& message)
        {
            errorCode = code;
            errorMessage = message;
            return juce::Result::fail (message);
        }
    }

    //==============================================================================
    juce::Result McpPluginBridge::makeSnapshotOf (const juce::var& project, Snapshot& out, const juce::String& tooLargeMessage) const
    {
        juce::var canonical;

        if (const auto made = canonicaliseJson (project, canonical); made.failed())
            return made;

        // canonicaliseJson builds new arrays and objects, so the snapshot owns what it holds.
        Snapshot snapshot;
        snapshot.project = canonical;
        snapshot.canonicalJson = toJsonText (canonical);

        // Measured in bytes of the text as written, not characters; exactly 4190208 bytes still
        // pass.
        if (utf8::byteCount (snapshot.canonicalJson) > (size_t) projectByteLimit)
            return juce::Result::fail (tooLargeMessage);

        // The same canonical text has the same content; most refreshes find nothing new.
        snapshot.contentRevision = snapshot.canonicalJson == currentSnapshot.canonicalJson && currentSnapshot.contentRevision.isNotEmpty()
                                       ? currentSnapshot.contentRevision
                                       : sha256Of (makeContentJson (canonical, config.navigationKeys));
        // Assigned only after every check, so a failure leaves out as it was. The revision is
        // still 0 here; numbering belongs to refreshCurrentSnapshot.
        out = snapshot;
        return juce::Result::ok();
    }

    // Gives the project as it stands without touching currentSnapshot. The result always has
    // revision 0, even when it comes from keptExport.
    juce::Result McpPluginBridge::readSnapshot (Snapshot& out) const
    {
        if (config.exportJson == nullptr)
            return juce::Result::fail ("Missing MCP exportJson callback");

        // Read before the export: a change that lands during it moves the revision past the
        // kept one, so the next read exports again rather than keeping a stale text.
        const auto stateRevision = config.stateRevision != nullptr ? std::optional<juce::uint64> (config.stateRevision()) : std::nullopt;

        if (stateRevision.has_value() && keptExport.has_value() && keptExport->first == *stateRevision)
        {
            out = keptExport->second;
            return juce::Result::ok();
        }

        const auto exported = config.exportJson();

        if (! mcp::isJsonObject (exported))
            return juce::Result::fail ("exportJson must return a JSON object");

        if (const auto made = makeSnapshotOf (exported, out, "Exported project exceeds the 4 MB limit"); made.failed())
            return made;

        // Only a successful read is kept, so a failed export is tried again on the next call even
        // if the state revision stands still.
        if (stateRevision.has_value())
            keptExport.emplace (*stateRevision, out);

        return juce::Result::ok();
    }

    juce::Result McpPluginBridge::makeCandidateSnapshot (const juce::var& project, Snapshot& out) const
    {
        if (! mcp::isJsonObject (project))
            return juce::Result::fail ("Project must be a JSON object");

        return makeSnapshotOf (project, out, "Project exceeds the 4 MB limit");
    }

    //==============================================================================
    juce::Result McpPluginBridge::refreshCurrentSnapshot()
    {
        // Read into a local first: when the export fails, currentSnapshot and its number stay as
        // they were.
        Snapshot fresh;

        if (const auto read = readSnapshot (fresh); read.failed())
            return read;

        bool contentChanged = true;

        if (currentSnapshot.contentRevision.isEmpty())
        {
            fresh.revision = 1;
        }
        else if (fresh.contentRevision != currentSnapshot.contentRevision)
        {
            if (lastRevision == std::numeric_limits<juce::int64>::max())
                return juce::Result::fail ("MCP project revision is exhausted");

            // Compared with the current content only, so returning to older content still counts
            // up: content A at 5, B at 6, A again at 7.
            fresh.revision = lastRevision + 1;
        }
        else
        {
            // Same content, but perhaps another view: the number stays while the snapshot below is
            // still replaced, so it carries the latest navigation values.
            fresh.revision = currentSnapshot.revision;
            contentChanged = false;
        }

        currentSnapshot = fresh;
        lastRevision = fresh.revision;
        rememberServedNavigation (contentChanged);
        return juce::Result::ok();
    }

    void McpPluginBridge::rememberServedNavigation (bool contentChanged)
    {
        // Values served alongside the old content no longer count; the lists start again with the
        // value in the new snapshot.
        if (contentChanged)
            servedNavigation.clear();

        const auto* project = currentSnapshot.project.getDynamicObject();

        if (project == nullptr)
            return;

        for (const auto& key : config.navigationKeys)
        {
            if (! project->hasProperty (key))
                continue;

            const auto text = toJsonText (project->getProperty (key));
            auto served = servedNavigation[key];

            if (served.getArray() == nullptr)
                served = juce::Array<juce::var>();

            auto& texts = *served.getArray();

            if (texts.contains (text))
                continue;

            if (texts.size() >= maxServedValuesPerKey)
                texts.remove (0);

            texts.add (text);
            // A copied var shares its array, so an existing list has already grown in place;
            // storing it matters for a list just created above.
            servedNavigation.set (key, served);
        }
    }

    // Finds the navigation values a client merely echoes. If the instance showed 1, the user moved
    // on to 2 and the client sends 1 back, the key is selected and copyNavigationValues puts 2 in
    // its place. A value not in the key's list is left out, and so stands as the client's own
    // wish.
    juce::StringArray McpPluginBridge::selectServedNavigationKeys (const juce::var& incoming,
                                                                   const juce::StringArray& navigationKeys,
                                                                   const juce::NamedValueSet& servedNavigation)
    {
        juce::StringArray served;
        const auto* project = incoming.getDynamicObject();

        if (project == nullptr)
            return served;

        for (const auto& key : navigationKeys)
        {
            if (! project->hasProperty (key))
                continue;

            if (const auto* texts = servedNavigation.getVarPointer (key); texts != nullptr && texts->getArray() != nullptr
                                                                          && texts->getArray()->contains (toJsonText (project->getProperty (key))))
                served.add (key);
        }

        return served;
    }

    juce::StringArray McpPluginBridge::selectServedNavigationKeys (const juce::var& incoming) const
    {
        return selectServedNavigationKeys (incoming, config.navigationKeys, servedNavigation);
    }

    // Gives incoming the current values of the listed keys. With no keys, or if incoming is not an
    // object, it is returned as it is, not copied.
    juce::var McpPluginBridge::copyNavigationValues (const juce::var& incoming, const juce::var& current, const juce::StringArray& keys)
    {
        if (keys.isEmpty() || incoming.getDynamicObject() == nullptr)
            return incoming;

        // Worked on as a deep copy, because a copied var would share its object and the caller's
        // project would change too.
        const auto copy = incoming.clone();
        auto* target = copy.getDynamicObject();
        const auto* source = current.getDynamicObject();

        for (const auto& key : keys)
        {
            if (source != nullptr && source->hasProperty (key))
                target->setProperty (key, source->getProperty (key).clone());
            else
                target->removeProperty (key);
        }

        return copy;
    }

    //==============================================================================
    juce::Result McpPluginBridge::makeResolvedSnapshot (const juce::var& project, const juce::StringArray& keys,
                                                        Snapshot& out, juce::String& errorCode)
    {
        // Navigation is settled before resolveJson sees the project, so the resolver works on the
        // values that will really be applied. Without a resolver the project goes on as it is.
        auto resolved = copyNavigationValues (project, currentSnapshot.project, keys);

        if (config.resolveJson != nullptr)
        {
            juce::var normalised;

            if (const auto result = config.resolveJson (resolved, normalised); result.failed())
            {
                errorCode = "VALIDATION_FAILED";
                return result;
            }

            resolved = normalised;
        }

        if (const auto made = makeCandidateSnapshot (resolved, out); made.failed())
        {
            errorCode = "INVALID_PROJECT";
            return made;
        }

        return juce::Result::ok();
    }

    // Applies candidate and proves it by exporting again; on any failure it tries to return to
    // previous. ROLLBACK_FAILED means that return could not be confirmed, while the other codes
    // mean previous content is in place. Since refreshes replace currentSnapshot, previous must be
    // a separate copy.
    juce::Result McpPluginBridge::applySnapshot (const Snapshot& candidate, const Snapshot& previous, Snapshot& out,
                                                 juce::String& errorCode, juce::String& errorMessage)
    {
        // The callback gets a deep copy, so nothing it does to the project can reach the snapshot.
        const auto applied = config.applyJson (candidate.project.clone());
        // Refreshed even when the apply failed, since a failing callback may have changed part of
        // the project.
        const auto refreshed = refreshCurrentSnapshot();

        const auto restorePrevious = [&]
        {
            const auto reapplied = config.applyJson (previous.project.clone());
            const auto verified = refreshCurrentSnapshot();
            // Judged by content revision, not number: if a wrong result moved revision 5 to 6, the
            // restored content becomes 7.
            return reapplied.wasOk() && verified.wasOk() && currentSnapshot.contentRevision == previous.contentRevision;
        };

        if (applied.failed())
        {
            const auto reason = mcp::failureReason (applied);
            // A failed refresh leaves currentSnapshot at its old value, which would match previous
            // without proving anything, so the refresh must have succeeded too.
            const auto untouched = refreshed.wasOk() && currentSnapshot.contentRevision == previous.contentRevision;

            if (untouched || restorePrevious())
                return failWith (errorCode, errorMessage, "APPLY_FAILED", reason.isNotEmpty() ? reason : "Could not apply project");

            return failWith (errorCode, errorMessage, "ROLLBACK_FAILED",
                             "Apply failed and the previous project could not be restored: "
                                 + (reason.isNotEmpty() ? reason : "Unknown apply error"));
        }

        if (refreshed.failed())
        {
            if (restorePrevious())
                return failWith (errorCode, errorMessage, "EXPORT_FAILED", refreshed.getErrorMessage());

            return failWith (errorCode, errorMessage, "ROLLBACK_FAILED", "Project applied, but its state could not be verified or restored");
        }

        // The digest leaves out navigation keys, so a view that differs from the candidate's is no
        // mismatch.
        if (currentSnapshot.contentRevision != candidate.contentRevision)
        {
            if (restorePrevious())
                return failWith (errorCode, errorMessage, "APPLY_MISMATCH", "Applied project differs from the validated candidate");

            return failWith (errorCode, errorMessage, "ROLLBACK_FAILED", "Applied project differed from the candidate and rollback failed");
        }

        // Taken from the instance rather than the candidate, because it carries the assigned
        // revision and the actual navigation values.
        out = currentSnapshot;
        return juce::Result::ok();
    }

    juce::Result McpPluginBridge::restoreSnapshot (const Snapshot& target, Snapshot& out, juce::String& errorCode, juce::String& errorMessage)
    {
        Snapshot candidate;

        // Every navigation key comes from the instance, so a restore never moves the user's view.
        if (const auto resolved = makeResolvedSnapshot (target.project, config.navigationKeys, candidate, errorCode); resolved.failed())
        {
            errorMessage = resolved.getErrorMessage();
            return resolved;
        }

        // A copy, because applySnapshot takes it by reference and overwrites currentSnapshot
        // before it may need the way back.
        const auto previous = currentSnapshot;
        return applySnapshot (candidate, previous, out, errorCode, errorMessage);
    }

    //==============================================================================
    bool McpPluginBridge::ensureWritable (juce::String& reason) const
    {
        const auto description = getDescription();

        // When writable, reason is left untouched.
        if (description.writable)
            return true;

        reason = description.readOnlyReason;
        return false;
    }

    // Takes a leading code from the reason: "INSTANCE_BUSY: rendering" gives INSTANCE_BUSY, while
    // "Locked by host" gives the word "Locked", which fails the test and falls back to
    // INSTANCE_READ_ONLY. An empty reason falls back as well.
    juce::String McpPluginBridge::getReadOnlyErrorCode (const juce::String& reason)
    {
        const auto word = reason.upToFirstOccurrenceOf (" ", false, false)
                              .upToFirstOccurrenceOf (":", false, false)
                              .trim();

        const auto isCode = word.isNotEmpty() && word.length() <= 128
                            && word.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_")
                            && word.startsWith ("INSTANCE_");

        return isCode ? word : juce::String ("INSTANCE_READ_ONLY");
    }

    void McpPluginBridge::notifyApplied (const juce::String& changeId) const
    {
        if (config.onApplied != nullptr)
            config.onApplied (changeId);
    }
}
