#include "TelemetryClient.h"

namespace varnik
{
    TelemetryClient::TelemetryClient (TelemetryConfig configToUse)
        : juce::Thread ("TelemetryClient")
        , config (std::move (configToUse))
    {
    }

    void TelemetryClient::sendDailyHeartbeatIfAllowed() {}

    void TelemetryClient::sendHeartbeatOnOpenIfAllowed()
    {
        ++editorOpenRequests;
    }

    juce::String TelemetryClient::getCurrentDaw() const
    {
        return config.dawProvider != nullptr ? config.dawProvider() : config.daw;
    }

    TelemetryClient::~TelemetryClient()
    {
        stopTimer();
        stopThread (5000);
    }

    void TelemetryClient::prepareForHostPlayback (double sampleRate)
    {
        // Written this way round a NaN rate also switches counting off.
        const auto threshold = sampleRate > 0.0 ? static_cast<juce::int64> (sampleRate * 5.0) : juce::int64 { 0 };

        playbackThresholdSamples = threshold;
        playedSamples = 0;
        playbackThresholdReached = false;

        if (threshold >= 1)
            startTimer (500);
    }

    void TelemetryClient::recordHostPlayback (int numSamples, bool playing) noexcept
    {
        const auto threshold = playbackThresholdSamples.load();

        if (! playing || numSamples <= 0 || threshold <= 0 || playbackThresholdReached.load())
            return;

        const auto before = playedSamples.fetch_add (numSamples);

        if (before < threshold && before + numSamples >= threshold)
            playbackThresholdReached = true;
    }

    bool TelemetryClient::hasReachedPlaybackThreshold() const noexcept
    {
        return playbackThresholdReached.load();
    }

    void TelemetryClient::timerCallback()
    {
        if (! playbackThresholdReached.exchange (false))
            return;

        // Counting starts again. The once-a-day heartbeat that this trigger may send belongs
        // to the heartbeat service, which also owns the consent it needs.
        playedSamples = 0;
    }

    void TelemetryClient::run()
    {
        // The heartbeat run needs the stored consent and the network; nothing starts this
        // thread before the heartbeat service brings both.
    }

    const char* TelemetryClient::getSummaryDisclosureText() noexcept
    {
        return "Send anonymous system information (OS and major version, CPU, plugin format, DAW name) and one daily usage event.";
    }
}
