#pragma once

#include "ServiceConnection.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <vector>

namespace varnik
{
    /** Tells the user when a newer version of the product exists. Once per object it reads the
        answer cached in the section "updates" of the product's settings file; when that is
        missing or 24 hours old (or the feed is on this machine) it asks the maker's update
        feed on its own thread ("UpdateChecker"), caches a good answer and broadcasts it.

        Only an https download link counts, from the feed or the cache alike, so no feed or
        settings file can make the product open anything else. A reply outside 200-299, a body
        that is no JSON object and a "latest_version" that is no version are failed fetches:
        the status goes back to what it was and the cache is left alone, so the next start-up
        asks again.

        Threads: the snapshot is read and written under a spin lock from any thread; listeners
        hear every change on the message thread. checkOnStartup, openDownloadPage and the
        destructor run on the message thread.
    */
    class UpdateChecker : public juce::ChangeBroadcaster
        , private juce::Thread
    {
    public:
        struct Config
        {
            juce::String productId;
            juce::String productName;
            juce::String currentVersion;
            juce::String endpoint;
            juce::String settingsFolder;
            int timeoutMs = 10000;
        };

        enum Status
        {
            idle = 0,
            checking = 1,
            upToDate = 2,
            updateAvailable = 3
        };

        struct Snapshot
        {
            Status status = idle;
            juce::String latestVersion;
            juce::String downloadUrl;
            juce::String releaseNotesUrl;
        };

        explicit UpdateChecker (Config configToUse);

        /** Asks a running fetch to stop, cuts its connection and waits for it, at most the
            time-out and one second more. Nothing is cached or broadcast after that.
        */
        ~UpdateChecker() override;

        /** Runs at most once per object and never waits. Without a feed endpoint or a current
            version it does nothing at all, so such a build makes no network request.
        */
        void checkOnStartup();

        using juce::Thread::isThreadRunning;

        Status getStatus() const;
        bool isUpdateAvailable() const;
        juce::String getLatestVersion() const;
        juce::String getDownloadUrl() const;
        Snapshot getSnapshot() const;

        /** Replace the status or the whole snapshot, then tell the listeners. A download link
            that is no https address is dropped, and an update without a link is none. Any thread.
        */
        void setStatus (Status status);
        void setSnapshot (const Snapshot& snapshot);

        /** Opens the download link in the browser when it is an https address; else nothing.
            Message thread.
        */
        void openDownloadPage() const;

        juce::File getSettingsFile() const;

        /** 1 when a is the later version, -1 when b is, 0 when equal or either is no version
            ("1.3", "V1.10", "2.0.1"; "1.3.7-beta" is none).
        */
        static int compareVersions (const juce::String& a, const juce::String& b);
        static bool parseVersion (const juce::String& text, std::vector<int>& parts);

        /** An https address with a host and nothing a browser would read otherwise. */
        static bool isHttpsLink (const juce::String& text);

    private:
        void run() override;

        bool loadCacheAndShouldSkipNetwork();
        void saveCache (const Snapshot& snapshot) const;
        bool isLocalFeed() const;

        const Config config;
        ServiceConnection connection;
        std::atomic<bool> startupCheckStarted { false };

        mutable juce::SpinLock snapshotLock;
        Snapshot current;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateChecker)
    };
}
