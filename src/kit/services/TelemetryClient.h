#pragma once

#include "ServiceConnection.h"
#include "TelemetryConfig.h"
#include "TelemetryState.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace varnik
{
    /** The usage heartbeat: with the user's consent, and only then, posts one small anonymous
        "daily_heartbeat" event to the maker's heartbeat service, at most once per local day and
        host key, whatever asks for it (the editor opening, five seconds of host playback, the
        user opting in). Consent, install id and the days reported live in the section
        "telemetry" of the product's settings file, shared by every instance and process.
        With an empty endpoint or settings folder it never touches the network.

        Threads: recordHostPlayback is the only call made on the audio thread; it takes no lock,
        allocates nothing and is one atomic add. The heartbeat's settings and network work runs
        on the client's own thread ("TelemetryClient"), one run at a time. Everything else,
        construction and destruction included, runs on the message thread. Constructing the
        client starts neither its thread nor its timer.
    */
    class TelemetryClient : private juce::Thread
        , private juce::Timer
    {
    public:
        explicit TelemetryClient (TelemetryConfig configToUse);

        /** Stops the timer, asks a running heartbeat to stop, cuts its connection and waits for
            it, at most the request time-out and one second more.
        */
        ~TelemetryClient() override;

        /** The user's current consent: stored on, under this configuration's consent version. */
        bool isTelemetryEnabled() const;

        /** Stores the user's choice under the current consent version; switching on for the
            first time creates the install id. Nothing without a settings folder.
        */
        void setTelemetryEnabled (bool enabled);

        /** True while the stored welcome version differs from this configuration's. */
        bool shouldShowWelcome() const;

        /** Stores this configuration's welcome version as seen. */
        void acknowledgeWelcome();

        /** Arms playback counting for five seconds of playback at this sample rate and starts
            the 500 ms timer that notices it. A sample rate of 0 or below switches counting off.
            Called while the host does not process audio.
        */
        void prepareForHostPlayback (double sampleRate);

        enum class HostTransport
        {
            playing,
            stopped
        };

        /** Audio thread, once per block in which the host plays. Counts the block while counting
            is armed, and raises the threshold flag in the one block that carries the count to
            five seconds or beyond. A stopped block counts nothing.
        */
        void recordHostPlayback (int numSamples, HostTransport transport) noexcept;

        /** True from the block that completed five seconds of playback until the timer takes
            the trigger. Any thread.
        */
        bool hasReachedPlaybackThreshold() const noexcept;

        using juce::Timer::isTimerRunning;

        /** Ask for today's heartbeat; each starts a run unless one is in flight. A run sends
            nothing without consent, nor when today's heartbeat from this host was sent already.
        */
        void sendHeartbeatOnOpenIfAllowed();
        void sendDailyHeartbeatIfAllowed();

        /** True from a run's start until it has ended, however it ended. Any thread. */
        bool isHeartbeatInFlight() const noexcept { return heartbeatInFlight.load(); }

        /** Product id, version, endpoint and settings folder are all set. */
        bool hasRequiredConfig() const;

        /** One sentence on what the heartbeat sends, shown beside every consent switch. */
        static const char* getSummaryDisclosureText() noexcept;

        /** The long form of the disclosure, for a settings page. */
        static const char* getDisclosureText() noexcept;

        const TelemetryConfig& getConfig() const noexcept { return config; }

        /** The host's name as the heartbeat reports it; "Unknown" when none is known. */
        juce::String getCurrentDaw() const;

        /** The major version in an operating system name such as "Mac OSX 14.5" ("14"), or
            "Unknown". Any thread.
        */
        static juce::String getOperatingSystemMajorVersion (const juce::String& operatingSystemName);

        /** The build's own platform and processor architecture, as every service reports them. */
        static juce::String getPlatformName();
        static juce::String getArchitectureName();

        /** The event a run posts, for this state, host name and time. Any thread. */
        juce::String buildHeartbeatPayload (const TelemetryState& state, const juce::String& daw, juce::Time now) const;

    private:
        void run() override;
        void timerCallback() override;

        void startRunIfAllowed();
        bool waitForStartupDelay();
        juce::Time now() const;
        TelemetryState loadState() const;
        bool updateState (const std::function<void (TelemetryState&)>& change) const;
        bool hasCurrentConsent (const TelemetryState& state) const;
        juce::String getHostHeartbeatKey (const juce::String& daw) const;
        bool claimToday (const juce::String& hostKey, const juce::String& today, juce::String& previous) const;
        bool sendHeartbeat (const juce::String& payload);

        const TelemetryConfig config;
        ServiceConnection connection;

        std::atomic<bool> heartbeatInFlight { false };
        std::atomic<bool> skipStartupDelay { false };
        std::atomic<juce::int64> playedSamples { 0 };
        std::atomic<juce::int64> playbackThresholdSamples { 0 };
        std::atomic<bool> playbackThresholdReached { false };
        std::atomic<juce::int64> lastPlaybackDay { -1 };

        static_assert (std::atomic<juce::int64>::is_always_lock_free, "the audio thread may not lock");

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TelemetryClient)
    };
}
