/*
 * Posts one usage event per local day and host key from a worker thread, if the stored consent
 * allows it. Requests come directly from the public calls or from the audio thread, which counts
 * samples and raises a flag that the timer collects; both routes meet in startRunIfAllowed, which
 * admits one run at a time. A run waits, checks consent, claims the day in the settings, posts,
 * and then confirms the claim or gives it back. Atomics link the threads, while the settings
 * section links instances, so decisions are repeated inside updateState and not based on an
 * earlier read.
 */
#include "TelemetryClient.h"

#include "io/Blanks.h"
#include "io/JsonText.h"
#include "io/TimeStamps.h"
#include "kit/settings/SettingsStore.h"

#include <cstring>

namespace varnik
{
    namespace
    {
        const juce::Identifier telemetrySection { "telemetry" };
        constexpr int startupWaitSliceMs = 100;
    }

    TelemetryClient::TelemetryClient (TelemetryConfig configToUse)
        : juce::Thread ("TelemetryClient")
        , config (std::move (configToUse))
    {
    }

    TelemetryClient::~TelemetryClient()
    {
        // Stopped first, so that no later tick can start another run while the thread is being
        // wound down.
        stopTimer();
        // Host scans destroy processors at once: the run is told first, so it opens nothing
        // new, then its connection is cut, and only then is it waited for.
        signalThreadShouldExit();
        // Wakes a run that is still sleeping in waitForStartupDelay, so it sees the exit flag
        // without finishing its slice.
        notify();
        connection.cancel();
        stopThread (juce::jmax (0, config.timeoutMs) + 1000);
    }

    //==============================================================================
    juce::Time TelemetryClient::now() const
    {
        return config.clock != nullptr ? config.clock() : juce::Time::getCurrentTime();
    }

    TelemetryState TelemetryClient::loadState() const
    {
        if (config.settingsFolder.isEmpty())
            return {};

        return TelemetryState::fromSection (SettingsStore (config.settingsFolder).getSection (telemetrySection));
    }

    bool TelemetryClient::updateState (const std::function<void (TelemetryState&)>& change) const
    {
        if (config.settingsFolder.isEmpty())
            return false;

        // The state is rebuilt from the section handed to the callback, so the change applies to
        // what is stored now and not to a copy loaded earlier. The result tells whether the update
        // succeeded, which claimToday depends on.
        return SettingsStore (config.settingsFolder).updateSection (telemetrySection, [&] (juce::DynamicObject& section)
        {
            auto state = TelemetryState::fromSection (juce::var (&section));
            change (state);
            state.writeTo (section, config.internalBuild);
        });
    }

    bool TelemetryClient::hasCurrentConsent (const TelemetryState& state) const
    {
        // Without a configured version any stored consent counts. Otherwise a consent stored under
        // "1" stops counting as soon as the configuration says "2", until the user chooses again.
        return config.consentVersion.isEmpty() || state.consentVersion == config.consentVersion;
    }

    bool TelemetryClient::isTelemetryEnabled() const
    {
        if (config.settingsFolder.isEmpty())
            return false;

        const auto state = loadState();
        return state.telemetryEnabled && hasCurrentConsent (state);
    }

    void TelemetryClient::setTelemetryEnabled (bool enabled)
    {
        const auto time = now();

        updateState ([&] (TelemetryState& state)
        {
            state.telemetryEnabled = enabled;

            // Stored for a refusal as well as for a consent. With no configured version, the
            // stored one is left as it is.
            if (config.consentVersion.isNotEmpty())
                state.consentVersion = config.consentVersion;

            // The id, once made, outlives opting out and in again.
            if (enabled && state.installId.isEmpty())
            {
                state.installId = juce::Uuid().toDashedString();
                state.firstSeenAtUtc = toUtcIso8601 (time);
            }
        });
    }

    bool TelemetryClient::shouldShowWelcome() const
    {
        // Without a settings folder the acknowledgement could not be stored and the welcome would
        // come back each time, so the answer is false.
        return config.settingsFolder.isNotEmpty() && config.welcomeVersion.isNotEmpty()
            && loadState().welcomeVersion != config.welcomeVersion;
    }

    void TelemetryClient::acknowledgeWelcome()
    {
        if (config.welcomeVersion.isEmpty())
            return;

        updateState ([this] (TelemetryState& state) { state.welcomeVersion = config.welcomeVersion; });
    }

    //==============================================================================
    void TelemetryClient::prepareForHostPlayback (double sampleRate)
    {
        // Written this way round a NaN rate also switches counting off.
        const auto threshold = sampleRate > 0.0 ? static_cast<juce::int64> (sampleRate * 5.0) : juce::int64 { 0 };

        // At 48000 Hz the threshold is 240000 samples. The count and the flag are reset with it,
        // so playback from before a rate change does not count towards the new threshold. These
        // are separate stores, which is why the host must not be processing audio meanwhile.
        playbackThresholdSamples = threshold;
        playedSamples = 0;
        playbackThresholdReached = false;

        // A tiny rate such as 0.1 truncates to a threshold of 0 and starts no timer. A timer that
        // is already running is not stopped here; its ticks simply find the flag down.
        if (threshold >= 1)
            startTimer (500);
    }

    void TelemetryClient::recordHostPlayback (int numSamples, HostTransport transport) noexcept
    {
        const auto threshold = playbackThresholdSamples.load (std::memory_order_relaxed);

        if (transport != HostTransport::playing || numSamples <= 0 || threshold <= 0 || playbackThresholdReached.load (std::memory_order_relaxed))
            return;

        // fetch_add returns the count before this block, so just the crossing block raises the
        // flag. With a threshold of 240000 and blocks of 512, block 469 goes from 239616 to 240128
        // and raises it; block 470 starts beyond the threshold and does not.
        const auto before = playedSamples.fetch_add (numSamples, std::memory_order_relaxed);

        if (before < threshold && before + numSamples >= threshold)
            playbackThresholdReached.store (true, std::memory_order_release);
    }

    bool TelemetryClient::hasReachedPlaybackThreshold() const noexcept
    {
        return playbackThresholdReached.load();
    }

    void TelemetryClient::timerCallback()
    {
        // Reading and clearing in one step means a raised flag is acted on once. Until the count
        // is reset below, further blocks find it past the threshold and cannot raise the flag
        // again.
        if (! playbackThresholdReached.exchange (false))
            return;

        playedSamples = 0;

        // The date is packed into one integer so that it fits an atomic: the text 2025-03-07 would
        // give 20250307. The initial -1 matches no date.
        const auto day = localDateText (now()).removeCharacters ("-").getLargeIntValue();
        auto last = lastPlaybackDay.load();

        // Continued playback raises the flag again every five seconds; after the first time in a
        // day it ends here, without reading the settings.
        if (day == last || ! lastPlaybackDay.compare_exchange_strong (last, day))
            return;

        // The day is spent even without consent: opting in later triggers its own run.
        if (! isTelemetryEnabled())
            return;

        // Set before the run starts, because waitForStartupDelay looks at it just once, on entry.
        skipStartupDelay = true;
        startRunIfAllowed();
    }

    //==============================================================================
    void TelemetryClient::sendHeartbeatOnOpenIfAllowed()
    {
        startRunIfAllowed();
    }

    void TelemetryClient::sendDailyHeartbeatIfAllowed()
    {
        startRunIfAllowed();
    }

    void TelemetryClient::startRunIfAllowed()
    {
        // The configuration is tested first, so a missing setting does not leave the in-flight
        // flag raised. The exchange tests and sets in one step, so of two triggers only one gets
        // through. Consent and the day are left to run, which reads the settings on its own
        // thread.
        if (! hasRequiredConfig() || heartbeatInFlight.exchange (true))
            return;

        // A run clears its flag as its last step, so a thread still seen running is ending.
        if (isThreadRunning())
            waitForThreadToExit (1000);

        // When no thread starts, run's guard never exists to lower the flag, and every later
        // trigger would be refused.
        if (! startThread())
            heartbeatInFlight = false;
    }

    bool TelemetryClient::hasRequiredConfig() const
    {
        return config.productId.isNotEmpty() && config.version.isNotEmpty() && config.endpoint.isNotEmpty()
            && config.settingsFolder.isNotEmpty();
    }

    bool TelemetryClient::waitForStartupDelay()
    {
        // The exchange uses up the skip, so it shortens one run and the next one waits again.
        if (skipStartupDelay.exchange (false))
            return ! threadShouldExit();

        // Sleeps in short slices to notice an exit request soon. A delay of 250 ms is waited as
        // 100, 100 and 50; a delay of 0 does not wait at all.
        for (auto waited = 0; waited < config.startupDelayMs && ! threadShouldExit(); waited += startupWaitSliceMs)
            wait (juce::jmin (startupWaitSliceMs, config.startupDelayMs - waited));

        return ! threadShouldExit();
    }

    void TelemetryClient::run()
    {
        // Lowers the flag on every way out of run. As the first local it is destroyed last, after
        // all other work of the run is finished.
        struct ClearInFlight
        {
            ~ClearInFlight() { flag = false; }
            std::atomic<bool>& flag;
        } clearInFlight { heartbeatInFlight };

        if (! waitForStartupDelay())
            return;

        // Loaded after the delay, so a consent withdrawn during the wait is respected.
        auto state = loadState();

        if (! (state.telemetryEnabled && hasCurrentConsent (state)))
            return;

        const auto time = now();
        const auto today = localDateText (time);
        const auto daw = getCurrentDaw();
        const auto hostKey = getHostHeartbeatKey (daw);

        // An early way out that saves a settings write. It does not settle the matter, since
        // another instance may claim the day after this read; claimToday tests again.
        if (state.lastPingDateFor (hostKey) == today)
            return;

        if (state.installId.isEmpty() || state.firstSeenAtUtc.isEmpty())
        {
            updateState ([&] (TelemetryState& stored)
            {
                // Tested again on the stored state, because another instance may have created the
                // id since loadState. A new id always gets a new first-seen time, whereas an
                // existing id only has a missing time filled in.
                if (stored.installId.isEmpty())
                {
                    stored.installId = juce::Uuid().toDashedString();
                    stored.firstSeenAtUtc = toUtcIso8601 (time);
                }
                else if (stored.firstSeenAtUtc.isEmpty())
                {
                    stored.firstSeenAtUtc = toUtcIso8601 (time);
                }
            });

            // Read back so that the event carries the id that is actually stored, whichever
            // instance created it.
            state = loadState();
        }

        juce::String previous;

        // The exit test comes before the claim, so a plug-in that is closing does not use up the
        // day for an event it will not send.
        if (threadShouldExit() || ! claimToday (hostKey, today, previous))
            return;

        if (sendHeartbeat (buildHeartbeatPayload (state, daw, time)))
        {
            // The claim has already stored today for this host key; lastPingDate, which the claim
            // does not set itself, is written only after a successful post.
            updateState ([&] (TelemetryState& stored) { stored.lastPingDate = today; stored.setLastPingDateFor (hostKey, today); });
            return;
        }

        // Not sent: the day is given back, so the next trigger tries again.
        updateState ([&] (TelemetryState& stored)
        {
            // Restores the earlier date only while the claim is still in place, so a different
            // value written in the meantime is kept.
            if (stored.lastPingDateFor (hostKey) == today)
                stored.setLastPingDateFor (hostKey, previous);
        });
    }

    bool TelemetryClient::claimToday (const juce::String& hostKey, const juce::String& today, juce::String& previous) const
    {
        // Claimed under the settings locks before sending, so instances and processes that run
        // at the same moment send one heartbeat between them, not one each.
        bool claimed = false;

        const auto written = updateState ([&] (TelemetryState& stored)
        {
            // Consent and date are checked again on the stored state. Of two instances arriving
            // together, the first stores today; the second then finds it and leaves claimed false.
            if (! stored.telemetryEnabled || ! hasCurrentConsent (stored) || stored.lastPingDateFor (hostKey) == today)
                return;

            previous = stored.lastPingDateFor (hostKey);
            stored.setLastPingDateFor (hostKey, today);
            claimed = true;
        });

        // claimed is set in memory before the section is written. If the write fails, other
        // instances cannot see the claim, so it does not count and nothing is sent.
        return claimed && written;
    }

    bool TelemetryClient::sendHeartbeat (const juce::String& payload)
    {
        ServiceConnection::Request request;
        request.endpoint = config.endpoint;
        request.headers = "Accept: application/json\r\nContent-Type: application/json\r\n";
        request.postBody = payload;
        request.timeoutMs = config.timeoutMs;
        // Only success or failure matters to the caller; the body of the reply is not looked at.
        return connection.perform (request, *this).isSuccess();
    }

    //==============================================================================
    juce::String TelemetryClient::buildHeartbeatPayload (const TelemetryState& state, const juce::String& daw, juce::Time time) const
    {
        // The object is reference counted, and the var built in the last line takes ownership and
        // releases it after writing.
        auto* payload = new juce::DynamicObject();
        payload->setProperty ("schema", 1);
        payload->setProperty ("product", config.productId);
        payload->setProperty ("version", config.version);
        payload->setProperty ("install_id", state.installId);
        payload->setProperty ("first_seen_at", state.firstSeenAtUtc);
        payload->setProperty ("platform", getPlatformName());
        payload->setProperty ("os_major_version", getOperatingSystemMajorVersion (juce::SystemStats::getOperatingSystemName()));
        payload->setProperty ("arch", getArchitectureName());
        payload->setProperty ("format", config.pluginFormat);
        payload->setProperty ("daw", daw);
        // Taken from the stored state and not from the configuration, so the event names the
        // version under which the user made the choice.
        payload->setProperty ("consent_version", state.consentVersion);
        payload->setProperty ("internal_build", config.internalBuild);
        payload->setProperty ("event_type", "daily_heartbeat");
        // Local time, in line with the local day that limits the events; first_seen_at is stored
        // in UTC.
        payload->setProperty ("event_at", toLocalIso8601 (time));
        return json::write (juce::var (payload), json::Layout::multiLine);
    }

    juce::String TelemetryClient::getCurrentDaw() const
    {
        // A provider, once set, replaces the fixed name completely: if it returns a blank name,
        // the result is "Unknown" and not config.daw.
        const auto name = blanks::trim (config.dawProvider != nullptr ? config.dawProvider() : config.daw);
        return name.isNotEmpty() ? name : juce::String ("Unknown");
    }

    juce::String TelemetryClient::getHostHeartbeatKey (const juce::String& daw) const
    {
        // The format is part of the key, so one host loading two formats, as in "VST3:Host" and
        // "AU:Host", is counted separately for each.
        return config.pluginFormat + ":" + daw;
    }

    juce::String TelemetryClient::getOperatingSystemMajorVersion (const juce::String& name)
    {
        for (const auto* prefix : { "Windows ", "Mac OSX ", "iOS " })
        {
            if (! name.startsWith (prefix))
                continue;

            // "Mac OSX 14.5" gives "14", and "Windows 11", having no dot, keeps the whole "11".
            // "Windows Server 2019" leaves "Server 2019", which fails the digit test and becomes
            // "Unknown". The length test is needed as well, because containsOnly accepts an empty
            // string.
            const auto candidate = name.substring ((int) std::strlen (prefix)).upToFirstOccurrenceOf (".", false, false);
            const auto valid = candidate.length() >= 1 && candidate.length() <= 4 && candidate.containsOnly ("0123456789")
                            && ! candidate.startsWithChar ('0');
            return valid ? candidate : juce::String ("Unknown");
        }

        return "Unknown";
    }

    juce::String TelemetryClient::getPlatformName()
    {
       #if JUCE_MAC
        return "macos";
       #elif JUCE_IOS
        return "ios";
       #elif JUCE_WINDOWS
        return "windows";
       #elif JUCE_LINUX
        return "linux";
       #else
        return "unknown";
       #endif
    }

    juce::String TelemetryClient::getArchitectureName()
    {
       #if JUCE_ARM && JUCE_64BIT
        // The 64-bit tests must come before the plain ones, or a 64-bit build would report "arm"
        // or "x86". The answer describes the build and not the machine: an x64 build running under
        // translation still says "x64".
        return "arm64";
       #elif JUCE_ARM
        return "arm";
       #elif JUCE_INTEL && JUCE_64BIT
        return "x64";
       #elif JUCE_INTEL
        return "x86";
       #else
        return "unknown";
       #endif
    }

    const char* TelemetryClient::getSummaryDisclosureText() noexcept
    {
        return "Send anonymous system information (OS and major version, CPU, plugin format, DAW name), a random install ID and one daily usage event.";
    }

    const char* TelemetryClient::getDisclosureText() noexcept
    {
        // Users decide on the strength of this text, so it has to change together with the fields
        // in buildHeartbeatPayload. Changing the configured consent version at the same time makes
        // hasCurrentConsent reject earlier choices until they are renewed.
        return "When enabled, an anonymous heartbeat is sent when the plugin is opened and after a few seconds of host "
               "playback, at most once a day. It holds the times of first use and of the event, the product and its "
               "version, the operating system and its major version, the CPU architecture, the plugin format, the host "
               "name and a random install ID for this product. No MIDI, presets, project names, audio, e-mail, personal "
               "files or hardware fingerprint are ever sent. The data serves only the development of the product.";
    }
}
