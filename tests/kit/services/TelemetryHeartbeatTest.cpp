/*
 * Follows the daily heartbeat from consent to the posted event and the record of the day, using a
 * loopback server, a scratch settings folder and a clock that the tests set. Consent, the install
 * id and the days already reported live in the "telemetry" settings section, which the client
 * shares with the tests and with other instances. A request to send starts a run in the background
 * if consent and the record allow it, and a successful reply then stores the day. The tests
 * therefore wait for the run to end before they read the settings or count requests.
 */
#include "HostLocale.h"
#include "LoopbackHttpServer.h"
#include "io/ScopedAppDataFolder.h"
#include "kit/services/TelemetryClient.h"
#include "kit/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
    using Reply = LoopbackHttpServer::Reply;

    const juce::Time dayOne (2026, 6, 10, 9, 30); // 10 July 2026, local time
    // Less than 15 hours after dayOne but past midnight, so a client that waited for 24 hours to
    // pass would not count it as a new day.
    const juce::Time dayTwo (2026, 6, 11, 0, 5);

    /** A heartbeat client with consent in a scratch settings folder, posting to a loopback
        server, on a clock the test moves.
    */
    class Heartbeat : public ::testing::Test
    {
    protected:
        // A reply is waited for patiently: a loaded machine's slow loopback is no time-out.
        varnik::TelemetryConfig makeConfig (int timeoutMs = TestWaits::patientMs)
        {
            varnik::TelemetryConfig config;
            config.productId = "cadrelle";
            config.productName = "Cadrelle";
            config.version = "1.3.7";
            config.endpoint = server.url ("/api/telemetry/heartbeat");
            config.settingsFolder = "VARNIK/Cadrelle";
            config.pluginFormat = "vst3";
            config.daw = "Unknown";
            // Takes precedence over the fixed daw above: the payload and the host's key in the
            // record both say Reaper.
            config.dawProvider = [] { return juce::String ("Reaper"); };
            // Consent stored under any other version does not count. The stored sections below
            // repeat this text and have to change with it.
            config.consentVersion = "2026-07-10";
            config.welcomeVersion = "2026-08-26";
            // With no delay the heartbeat on opening goes out at once; the destruction test sets a
            // long one.
            config.startupDelayMs = 0;
            config.timeoutMs = timeoutMs;
            // Reads the fixture's clock on each call, so a test can move a living client to
            // another day. The lambda holds this, so a client must not outlive the fixture; those
            // here are local to the tests.
            config.clock = [this] { return juce::Time (nowMs.load()); };
            return config;
        }

        // Reads through the fixture's own store and not through the client, so it shows what
        // really reached the settings. A missing key gives a void value, whose text is empty.
        juce::var stored (const char* key) const { return store.getProperty ("telemetry", key); }

        void storeSection (const juce::String& json) const { store.setSection ("telemetry", juce::JSON::parse (json)); }

        // Sleeps without running the message loop. It returns at once when no run is under way, so
        // it can also follow a call that was not allowed to send. Call it after the request to
        // send, never before.
        static void waitForRun (varnik::TelemetryClient& client)
        {
            if (! TestWaits::sleepUntil ([&client] { return ! client.isHeartbeatInFlight(); }))
                ADD_FAILURE() << "the heartbeat's run never ended";
        }

        /** Runs the message loop until the client's playback check has taken the threshold the
            host's playback reached, as its half-second timer does. */
        static void waitForPlaybackCheck (varnik::TelemetryClient& client)
        {
            // The check hangs on a JUCE timer, which fires from the message loop, so merely
            // sleeping would not get it to run. The flag has to be up before the call; if it is
            // down, this returns at once and proves nothing.
            if (! TestWaits::runMessagesUntil ([&client] { return ! client.hasReachedPlaybackThreshold(); }))
                ADD_FAILURE() << "the playback check never ran";
        }

        // Shared by the plain and the Turkish test, so both hold the event to the same text. A
        // failed ASSERT leaves this function only, not the test that called it.
        void expectOneExactEventPosted()
        {
            server.setDefaultReply (Reply::json (204, {}));
            varnik::TelemetryClient client (makeConfig());
            client.setTelemetryEnabled (true);
            const auto installId = stored ("install_id").toString();
            // Parsing and writing the id again gives the same text only if it was already in
            // dashed form, so this checks the format without knowing the value.
            ASSERT_TRUE (juce::Uuid (installId).toDashedString() == installId && installId.isNotEmpty());
            EXPECT_TRUE (stored ("first_seen_at_utc").toString().endsWith ("Z")) << "stored in UTC";

            client.sendHeartbeatOnOpenIfAllowed();
            ASSERT_TRUE (server.waitForRequests (1));
            // The request reaches the server before the client has dealt with the reply. The day
            // is stored at the end of the run, so the checks of last_ping_date below need this
            // wait.
            waitForRun (client);

            const auto request = server.requests().front();
            EXPECT_EQ (request.method, "POST");
            EXPECT_EQ (request.path, "/api/telemetry/heartbeat");
            EXPECT_EQ (request.header ("Accept"), "application/json");
            EXPECT_EQ (request.header ("Content-Type"), "application/json");

            const auto payload = juce::JSON::parse (request.body);
            const juce::StringArray keys { "schema", "product", "version", "install_id", "first_seen_at", "platform", "os_major_version",
                                           "arch", "format", "daw", "consent_version", "internal_build", "event_type", "event_at" };
            juce::StringArray sent;
            for (const auto& property : payload.getDynamicObject()->getProperties())
                sent.add (property.name.toString());
            // Compares names and order together; a field added to the event has to be added to the
            // list above as well.
            EXPECT_EQ (sent, keys);

            EXPECT_EQ ((int) payload["schema"], 1);
            EXPECT_EQ (payload["product"].toString(), "cadrelle");
            EXPECT_EQ (payload["version"].toString(), "1.3.7");
            EXPECT_EQ (payload["install_id"].toString(), installId);
            EXPECT_EQ (payload["first_seen_at"].toString(), stored ("first_seen_at_utc").toString());
            EXPECT_EQ (payload["platform"].toString(), varnik::TelemetryClient::getPlatformName());
            EXPECT_EQ (payload["arch"].toString(), varnik::TelemetryClient::getArchitectureName());
            EXPECT_EQ (payload["format"].toString(), "vst3");
            EXPECT_EQ (payload["daw"].toString(), "Reaper");
            EXPECT_EQ (payload["consent_version"].toString(), "2026-07-10");
            EXPECT_FALSE ((bool) payload["internal_build"]);
            EXPECT_EQ (payload["event_type"].toString(), "daily_heartbeat");
            // Compared as a moment in time, so the test holds in any time zone. It also shows that
            // the event takes its time from the configured clock.
            EXPECT_EQ (juce::Time::fromISO8601 (payload["event_at"].toString()), dayOne);
            // A Turkish locale writes a decimal comma, which would spoil the fraction of a second
            // in both timestamps.
            EXPECT_TRUE (isIso8601WithDecimalPoint (payload["event_at"].toString())) << payload["event_at"].toString();
            EXPECT_TRUE (isIso8601WithDecimalPoint (payload["first_seen_at"].toString())) << payload["first_seen_at"].toString();

           #if JUCE_LINUX
            EXPECT_EQ (payload["platform"].toString(), "linux");
           #endif
           #if JUCE_INTEL && JUCE_64BIT
            EXPECT_EQ (payload["arch"].toString(), "x64");
           #endif

            // The local calendar day without a time. It is kept once overall and once per host,
            // under a key made of the plugin format and the DAW name.
            EXPECT_EQ (stored ("last_ping_date").toString(), "2026-07-10");
            EXPECT_EQ (stored ("last_ping_dates_by_host")["vst3:Reaper"].toString(), "2026-07-10");
        }

        // Declared first, so the scratch folder is in place before the store below is built and is
        // removed after it.
        const ScopedAppDataFolder appData;
        LoopbackHttpServer server;
        // Atomic because the client may ask for the time on another thread while a test moves the
        // clock.
        std::atomic<juce::int64> nowMs { dayOne.toMilliseconds() };
        // Must name the same folder as config.settingsFolder, or the tests would read and write
        // settings that the client does not use.
        const varnik::SettingsStore store { "VARNIK/Cadrelle" };
    };

    using HeartbeatInATurkishHost = InATurkishHost<Heartbeat>;
}

TEST_F (Heartbeat, PostsOneExactEventWithTheStoredIdentity)
{
    expectOneExactEventPosted();
}

TEST_F (HeartbeatInATurkishHost, PostsOneExactEventWithTheStoredIdentity)
{
    expectOneExactEventPosted();
}

// Sending takes a stored JSON true together with the current consent version. The text "true" and
// the number 1 are refused although both could be converted to true, and so is a section that is
// not an object.
TEST_F (Heartbeat, SendsOnlyWithConsentGivenUnderTheCurrentVersion)
{
    server.setDefaultReply (Reply::json (204, {}));

    const struct
    {
        const char* name;
        const char* section; // nullptr: no section
        bool enabled;
    } cases[] = {
        { "never asked", nullptr, false },
        { "opted out", R"({"telemetry_enabled": false, "consent_version": "2026-07-10"})", false },
        { "opted in", R"({"telemetry_enabled": true, "consent_version": "2026-07-10"})", true },
        { "opted in under an older consent", R"({"telemetry_enabled": true, "consent_version": "2026-01-01"})", false },
        { "a text that reads true is no consent", R"({"telemetry_enabled": "true", "consent_version": "2026-07-10"})", false },
        { "a number is no consent", R"({"telemetry_enabled": 1, "consent_version": "2026-07-10"})", false },
        { "a section that is no object", R"([true])", false },
    };

    for (const auto& c : cases)
    {
        // Starts each row from an empty section, so that consent or a recorded day from the row
        // before cannot decide the result.
        store.setSection ("telemetry", juce::var (new juce::DynamicObject()));
        if (c.section != nullptr)
            storeSection (c.section);

        // The server counts across all rows, so each row compares with the count from before its
        // own client.
        const auto before = server.requestCount();
        varnik::TelemetryClient client (makeConfig());
        EXPECT_EQ (client.isTelemetryEnabled(), c.enabled) << c.name;

        client.sendDailyHeartbeatIfAllowed();
        waitForRun (client);
        EXPECT_EQ (server.requestCount() - before, c.enabled ? 1 : 0) << c.name;
    }
}

// Marks the day as done after a 204 or a 200 and not after an error status, a redirect or a broken
// connection. Marking it any sooner would lose the day's heartbeat whenever the network failed.
TEST_F (Heartbeat, OnlyASuccessfulReplyRecordsTheDay)
{
    const struct
    {
        const char* name;
        Reply reply;
        bool recorded;
        int timeoutMs = TestWaits::patientMs;
    } cases[] = {
        { "204", Reply::json (204, {}), true },
        { "200 with a body", Reply::json (200, R"({"ok": true})"), true },
        { "404", Reply::json (404, R"({"error": "no"})"), false },
        { "500", Reply::json (500, {}), false },
        { "a redirect is not followed", Reply::redirect (307, "http://127.0.0.1:9/elsewhere"), false },
        { "garbage", Reply::of (Reply::Kind::garbage), false },
        { "connection dropped", Reply::of (Reply::Kind::drop), false },
        { "silence until the time-out", Reply::of (Reply::Kind::silence), false, 1000 },
    };

    for (const auto& c : cases)
    {
        // This client's host last reported the day before, while another host has already reported
        // today. The heartbeat must still go out, which shows that the day is tracked per host and
        // not by the newest date.
        storeSection (R"({"telemetry_enabled": true, "consent_version": "2026-07-10", "install_id": "a", "first_seen_at_utc": "x",
                          "last_ping_dates_by_host": {"vst3:Reaper": "2026-07-09", "au:Logic": "2026-07-10"}})");
        server.enqueue (c.reply);
        const auto before = server.requestCount();

        varnik::TelemetryClient client (makeConfig (c.timeoutMs));
        client.sendDailyHeartbeatIfAllowed();
        waitForRun (client);

        EXPECT_EQ (server.requestCount() - before, 1) << c.name;
        // After a failure the old date stays, so the record still shows this host as due today.
        EXPECT_EQ (stored ("last_ping_dates_by_host")["vst3:Reaper"].toString(), c.recorded ? "2026-07-10" : "2026-07-09") << c.name;
        EXPECT_EQ (stored ("last_ping_dates_by_host")["au:Logic"].toString(), "2026-07-10") << c.name << ": other hosts stay";
        // The section stored above has no last_ping_date, so empty text means that the failed run
        // did not add one.
        EXPECT_EQ (stored ("last_ping_date").toString(), c.recorded ? "2026-07-10" : "") << c.name;
    }
}

// Opening the editor, playback and an explicit request all draw on the same daily record, so
// whichever comes first uses up the day for the others.
TEST_F (Heartbeat, AtMostOneHeartbeatPerLocalDayWhateverAsks)
{
    server.setDefaultReply (Reply::json (204, {}));
    varnik::TelemetryClient client (makeConfig());
    client.setTelemetryEnabled (true);
    // At 100 Hz the 500 samples played below are exactly five seconds.
    client.prepareForHostPlayback (100.0);

    // The order matters: the block raises the flag, the timer's check takes it down and may start
    // a run, and then that run is waited for. Waiting for the run first would return before it had
    // started.
    const auto playFiveSeconds = [&]
    {
        client.recordHostPlayback (500, varnik::TelemetryClient::HostTransport::playing);
        ASSERT_TRUE (client.hasReachedPlaybackThreshold());
        waitForPlaybackCheck (client);
        waitForRun (client);
    };

    client.sendHeartbeatOnOpenIfAllowed();
    waitForRun (client);
    EXPECT_EQ (server.requestCount(), 1) << "the editor opened";

    client.sendHeartbeatOnOpenIfAllowed();
    waitForRun (client);
    playFiveSeconds();
    client.setTelemetryEnabled (true);
    client.sendDailyHeartbeatIfAllowed();
    waitForRun (client);
    EXPECT_EQ (server.requestCount(), 1) << "open, playback and opt-in again the same day";

    // Moves the living client past midnight. It is not prepared again, so it also has to raise its
    // flag a second time from the same preparation.
    nowMs = dayTwo.toMilliseconds();
    playFiveSeconds();
    EXPECT_EQ (server.requestCount(), 2) << "playback on the next day";

    {
        // Has sent nothing itself, so it can learn from the shared settings alone that the day is
        // taken.
        varnik::TelemetryClient otherInstance (makeConfig());
        otherInstance.sendHeartbeatOnOpenIfAllowed();
        waitForRun (otherInstance);
    }
    EXPECT_EQ (server.requestCount(), 2) << "another instance shares the record";
}

// The first playback check finds no consent but still uses up the day for playback. After opting
// in, another five seconds on the same day therefore send nothing, while a direct request still
// goes out, because no heartbeat has been recorded.
TEST_F (Heartbeat, PlaybackWithoutConsentSpendsTheDay)
{
    server.setDefaultReply (Reply::json (204, {}));
    varnik::TelemetryClient client (makeConfig());
    client.prepareForHostPlayback (100.0);
    client.recordHostPlayback (500, varnik::TelemetryClient::HostTransport::playing);
    waitForPlaybackCheck (client);

    client.setTelemetryEnabled (true);
    // Preparing again restarts the count, so the 500 samples below reach the threshold on their
    // own.
    client.prepareForHostPlayback (100.0);
    client.recordHostPlayback (500, varnik::TelemetryClient::HostTransport::playing);
    waitForPlaybackCheck (client);
    waitForRun (client);
    EXPECT_EQ (server.requestCount(), 0);

    client.sendDailyHeartbeatIfAllowed();
    waitForRun (client);
    EXPECT_EQ (server.requestCount(), 1) << "opting in itself still asks";
}

TEST_F (Heartbeat, ConsentIsKeptPerConsentVersionAndTheIdSurvivesOptingOut)
{
    // Opted in, but under an older version and without an install id, so opting in again has to
    // renew the version and create the id.
    storeSection (R"({"telemetry_enabled": true, "consent_version": "2026-01-01", "first_seen_at_utc": "2026-01-02T10:00:00.000+02:00"})");
    varnik::TelemetryClient client (makeConfig());
    EXPECT_FALSE (client.isTelemetryEnabled());

    client.setTelemetryEnabled (true);
    EXPECT_TRUE (client.isTelemetryEnabled());
    EXPECT_EQ (stored ("consent_version").toString(), "2026-07-10");
    const auto id = stored ("install_id").toString();
    EXPECT_TRUE (id.isNotEmpty());

    // Opting out and in again must keep the id; a new one would make the same installation look
    // like another.
    client.setTelemetryEnabled (false);
    client.setTelemetryEnabled (true);
    EXPECT_EQ (stored ("install_id").toString(), id);
    EXPECT_EQ (stored ("telemetry_enabled"), juce::var (true));
    EXPECT_EQ ((int) stored ("schema"), 1);
}

TEST_F (Heartbeat, WithoutEndpointOrSettingsFolderNothingStarts)
{
    // Each change empties one setting and leaves the rest valid, so either one missing has to be
    // enough to stop the client. The functions are wrapped because the list needs elements of a
    // single type, and each lambda has its own.
    for (const auto& change : { std::function<void (varnik::TelemetryConfig&)> ([] (auto& c) { c.endpoint = {}; }),
                                std::function<void (varnik::TelemetryConfig&)> ([] (auto& c) { c.settingsFolder = {}; }) })
    {
        auto config = makeConfig();
        change (config);
        varnik::TelemetryClient client (std::move (config));
        client.setTelemetryEnabled (true);
        client.sendHeartbeatOnOpenIfAllowed();
        EXPECT_FALSE (client.isHeartbeatInFlight());
    }

    // Counts connections over both rounds, so even one opened without a request would show.
    EXPECT_EQ (server.connectionCount(), 0);
}

// Destroys the client at two points: during the startup delay, and while the server leaves its
// request unanswered. Both must end promptly, since a host that closes the plugin would otherwise
// hang for as long as the wait lasts.
TEST_F (Heartbeat, DestructionCutsAWaitOrAHangingRequestShort)
{
    server.setDefaultReply (Reply::of (Reply::Kind::silence));

    // A wait or a request left to run its course would take this long.
    constexpr int hangingMs = 120000;

    for (const auto delayMs : { hangingMs, 0 })
    {
        auto config = makeConfig (hangingMs);
        config.startupDelayMs = delayMs;
        // Held by pointer, so that the destructor runs at reset and can be timed.
        auto client = std::make_unique<varnik::TelemetryClient> (std::move (config));
        client->setTelemetryEnabled (true);
        client->sendHeartbeatOnOpenIfAllowed();

        // Without a delay the request has to reach the server first, so that it is really hanging
        // when the client goes. With the long delay no request is expected yet.
        if (delayMs == 0)
        {
            ASSERT_TRUE (server.waitForRequests (1));
        }

        const auto start = juce::Time::getMillisecondCounterHiRes();
        client.reset();
        // Half of 120000 ms: a minute of room for a slow machine, yet far below either wait run to
        // its end.
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, hangingMs / 2) << "delay " << delayMs;
    }

    EXPECT_TRUE (store.getProperty ("telemetry", "last_ping_dates_by_host")["vst3:Reaper"].isVoid()) << "a cut request records nothing";
}

// The name must start with a known prefix, spelled exactly, so "Mac OS X 14" is refused. The
// digits after it count up to the first dot or the end: "Mac OSX 10.15.7" gives 10 and "Windows
// 11" gives 11. A leading zero, a number as long as 12345, other characters or no digits at all
// give "Unknown".
TEST (TelemetryOperatingSystem, MajorVersionOnlyFromAKnownPrefixAndPlainDigits)
{
    const std::pair<const char*, const char*> cases[] {
        { "Mac OSX 14.5", "14" }, { "Mac OSX 10.15.7", "10" }, { "Windows 11", "11" }, { "iOS 17.2", "17" },
        { "Mac OSX 012.1", "Unknown" }, { "Mac OSX 12345.1", "Unknown" }, { "Mac OS X 14", "Unknown" },
        { "Linux", "Unknown" }, { "", "Unknown" }, { "Mac OSX ", "Unknown" }, { "Windows x.1", "Unknown" },
    };

    for (const auto& [name, major] : cases)
        EXPECT_EQ (varnik::TelemetryClient::getOperatingSystemMajorVersion (name), major) << name;
}
