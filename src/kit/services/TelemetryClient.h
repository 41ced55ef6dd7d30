#pragma once

#include "TelemetryConfig.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace varnik
{
    /** The usage heartbeat: counts the host's playback and, with the user's consent, reports
        use to the maker's heartbeat service from its own thread ("TelemetryClient"). With an
        empty endpoint it never touches the network.

        Threads: recordHostPlayback is the only call made on the audio thread; it takes no lock
        and allocates nothing. Everything else, including construction and destruction, runs on
        the message thread. Constructing the client starts neither its thread nor its timer.
    */
    class TelemetryClient : private juce::Thread
        , private juce::Timer
    {
    public:
        explicit TelemetryClient (TelemetryConfig configToUse);

        /** Stops the timer, then the thread, waiting at most 5000 ms. */
        ~TelemetryClient() override;

        /** Arms playback counting for five seconds of playback at this sample rate and starts
            the 500 ms timer that notices it. A sample rate of 0 or below switches counting off.
            Called while the host does not process audio.
        */
        void prepareForHostPlayback (double sampleRate);

        /** Audio thread, once per block in which the host plays. Counts the block while counting
            is armed, and raises the threshold flag in the one block that carries the count to
            five seconds or beyond.
        */
        void recordHostPlayback (int numSamples, bool playing) noexcept;

        /** True from the block that completed five seconds of playback until the timer takes
            the trigger. Any thread.
        */
        bool hasReachedPlaybackThreshold() const noexcept;

        using juce::Timer::isTimerRunning;

        /** One sentence on what the heartbeat sends, shown beside every consent switch. */
        static const char* getSummaryDisclosureText() noexcept;

        const TelemetryConfig& getConfig() const noexcept { return config; }

        /** The user's consent to usage statistics. Held in memory and off until the welcome
            dialog records it; message thread.
        */
        bool isTelemetryEnabled() const noexcept { return telemetryEnabled; }
        void setTelemetryEnabled (bool enabled) noexcept { telemetryEnabled = enabled; }

        /** Asks for the daily heartbeat; nothing is sent without consent. Message thread. */
        void sendDailyHeartbeatIfAllowed();

        /** Asks for the editor-open heartbeat; nothing is sent without consent. Message thread. */
        void sendHeartbeatOnOpenIfAllowed();

        /** How many editor-open heartbeats were asked for since construction. */
        int getEditorOpenRequestCount() const noexcept { return editorOpenRequests; }

        /** The host's name as the heartbeat reports it. */
        juce::String getCurrentDaw() const;

    private:
        void run() override;
        void timerCallback() override;

        const TelemetryConfig config;

        std::atomic<juce::int64> playedSamples { 0 };
        std::atomic<juce::int64> playbackThresholdSamples { 0 };
        std::atomic<bool> playbackThresholdReached { false };

        bool telemetryEnabled = false;
        int editorOpenRequests = 0;

        static_assert (std::atomic<juce::int64>::is_always_lock_free, "the audio thread may not lock");

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TelemetryClient)
    };
}
