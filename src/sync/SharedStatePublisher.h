#pragma once

#include "InstanceSyncMode.h"
#include "SharedSnapshot.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace InstanceSync
{
    /** "Off", "Leader" or "Follower"; any value other than 1 and 2 is "Off". */
    juce::String modeName (Mode mode);

    /** Keeps this instance's presence file in the shared folder: who it is, its sync mode, a
        lease that the heartbeat renews every 2000 ms, when its content last changed, and its
        whole shared payload. At start it deletes files that crashed instances left behind; when
        it goes, it deletes its own.

        Message thread: everything but setContentStamp (any thread). start may run on the
        thread that builds the processor; its first publish then waits for the message thread.
    */
    class SharedStatePublisher : private juce::Timer
                               , private juce::AsyncUpdater
    {
    public:
        static constexpr int heartbeatIntervalMs = 2000;
        static constexpr int leaseDurationMs = 10000;
        static constexpr int staleAfterMs = 60000;
        static constexpr int contentGraceMs = 2000;
        static constexpr juce::int64 maxSweptFileBytes = 8 * 1024 * 1024;

        SharedStatePublisher (juce::File sharedFolder, juce::String instanceId);
        ~SharedStatePublisher() override;

        std::function<SharedSnapshot()> provideSnapshot;
        std::function<Mode()> provideMode;
        std::function<void()> requestPublish;

        /** Once: sweeps stale files, publishes the first snapshot and starts the heartbeat. */
        void start();

        /** Records the snapshot and writes the file; a payload that is not an object is ignored. */
        void publish (const SharedSnapshot& snapshot);

        /** Rewrites the file from what was recorded, with a fresh stamp and lease. */
        void writeFile();

        /** Deletes other instances' files whose lease ended more than staleAfterMs ago. */
        void sweepStaleFiles (juce::int64 now);

        /** Content changes published within contentGraceMs of this time do not count as changes. */
        void setContentStamp (juce::int64 milliseconds) noexcept { contentStamp = milliseconds; }

        /** The heartbeat; public so a caller can drive it without waiting. */
        void timerCallback() override;

        /** Stops the heartbeat and deletes the file; nothing is written afterwards. */
        void stop();

        const juce::File& getFile() const noexcept { return file; }
        int getWriteCount() const noexcept { return writeCount; }

        /** The presence file of an instance id in a folder; empty when either is empty. */
        static juce::File fileFor (const juce::File& folder, const juce::String& instanceId);

    private:
        void handleAsyncUpdate() override;
        void publishProvidedSnapshot();

        const juce::File folder;
        const juce::String instanceId;
        const juce::File file;

        bool started = false;
        bool hasSnapshot = false;
        juce::String payloadText;
        int activeSectionIndex = -1;
        juce::int64 contentChangedAtMs = 0;
        std::atomic<juce::int64> contentStamp { 0 };
        juce::int64 lastUpdatedAtMs = 0;
        int writeCount = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedStatePublisher)
    };
}
