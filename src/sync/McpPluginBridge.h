#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <functional>

namespace varnik
{
    /** The file-based bridge through which an MCP server outside the plug-in finds this instance,
        reads its portable project and checks, replaces or restores it.

        Every instance gets a fresh folder below the instances root holding "presence.json",
        "requests" and "responses", all owner-only. The bridge knows nothing of the project's
        musical content: it reaches the project only through the callbacks of its Config, and it
        keeps the project as a canonical snapshot with a content revision (a digest of everything
        but the navigation keys) and a revision number that rises once per content change it sees.

        Message thread: construction (start-up runs at once only there; elsewhere the first tick
        does it), destruction and every operation, including every Config callback, which run
        inside the 100 ms timer. getLastError, setLastError and clearLastError may be called from
        any thread.
    */
    class McpPluginBridge : public juce::Timer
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
        juce::Result initialise();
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

    private:
        juce::int64 now() const;
        void rememberServedNavigation (bool contentChanged);
        juce::Result makeSnapshotOf (const juce::var& project, Snapshot& out, const juce::String& tooLargeMessage) const;
        juce::Result createPrivateFolder (const juce::File& folder) const;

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
        juce::NamedValueSet servedNavigation;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (McpPluginBridge)
    };
}
