/*
 * Runs the update checker against a loopback HTTP server that plays the feed, with the cached
 * result in a scratch settings folder. Most tests store a cache or queue a reply, call
 * checkOnStartup, and wait for the checker's thread to end and its messages to run. They then
 * compare status, link and the stored "updates" section. The feed's connection and request counts
 * tell whether the network was used at all.
 */
#include "HostLocale.h"
#include "LoopbackHttpServer.h"
#include "io/TimeStamps.h"
#include "kit/services/UpdateChecker.h"
#include "kit/settings/SettingsStore.h"
#include "platform/PlatformRecorders.h"

#include <algorithm>

#include <gtest/gtest.h>

TEST (UpdateChecker, WithoutEndpointOrVersionStartupCheckStartsNoThread)
{
    const struct
    {
        const char* endpoint;
        const char* version;
    } cases[] = {
        { "", "1.3.7" },
        { "https://updates.example.invalid/api/updates/cadrelle.json", "" },
        { "", "" },
    };

    for (const auto& c : cases)
    {
        varnik::UpdateChecker checker ({ "cadrelle", "Cadrelle", c.version, c.endpoint, "VARNIK/Cadrelle" });

        // Called twice, so that a repeated startup check is covered as well as the first.
        checker.checkOnStartup();
        checker.checkOnStartup();

        EXPECT_FALSE (checker.isThreadRunning()) << "endpoint '" << c.endpoint << "', version '" << c.version << "'";
    }
}

namespace
{
    using Reply = LoopbackHttpServer::Reply;
    using Status = varnik::UpdateChecker::Status;

    /** An update checker of version 1.3.7 in a scratch settings folder, asking a loopback feed. */
    class UpdateFeed : public ::testing::Test
    {
    protected:
        // A reply is waited for patiently: a loaded machine's slow loopback is no time-out.
        varnik::UpdateChecker::Config configFor (const LoopbackHttpServer& feed, int timeoutMs = TestWaits::patientMs) const
        {
            return { "cadrelle", "Cadrelle", "1.3.7", feed.url ("/api/updates/cadrelle.json"), "VARNIK/Cadrelle", timeoutMs };
        }

        // The thread is waited for first and the messages run second: in the other order, a
        // message posted at the very end of the check would still be pending when the test reads
        // the result. A check that never ends is recorded as a failure, but the test goes on.
        static void waitUntilDone (varnik::UpdateChecker& checker)
        {
            if (! TestWaits::sleepUntil ([&checker] { return ! checker.isThreadRunning(); }))
                ADD_FAILURE() << "the check never ended";

            TestWaits::runPostedMessages();
        }

        void storeCache (const juce::String& version, const juce::String& link, const juce::String& checked) const
        {
            auto* cache = new juce::DynamicObject();
            cache->setProperty ("last_checked_utc", checked);
            cache->setProperty ("latest_version", version);
            cache->setProperty ("download_url", link);
            cache->setProperty ("release_notes_url", "");
            // Set even for versions that are no update. The case with cached version 1.3.7 expects
            // idle all the same, so the stored flag alone must not decide the status.
            cache->setProperty ("update_available", true);
            store.setSection ("updates", juce::var (cache));
        }

        // Gives local time with its zone offset, so the checker has to take the offset into
        // account. A negative argument lies ahead: hoursAgo (-5) is five hours from now.
        static juce::String hoursAgo (double hours)
        {
            return (juce::Time::getCurrentTime() - juce::RelativeTime::hours (hours)).toISO8601 (true);
        }

        // Declared before the store, so the folder is in place before the store is built and goes
        // away after it.
        const ScopedAppDataFolder appData;
        // Names the same folder as configFor, so tests and checker read and write the same
        // section.
        const varnik::SettingsStore store { "VARNIK/Cadrelle" };
    };

    using UpdateFeedInATurkishHost = InATurkishHost<UpdateFeed>;
}

TEST (UpdateCheckerVersions, ComparesNumberByNumber)
{
    // Parts compare as numbers, so "1.2" is below "1.10" although it sorts after it as text.
    // Missing parts count as zero, and a single leading v or V and outer spaces are ignored. A
    // version that can't be read on either side gives 0, never "newer": "1.3.x" against "1.0" is
    // 0, and so are an empty part, a doubled v and a number too large for 32 bits.
    const struct
    {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        { "V2", "1.9.9", 1 }, { "1.3.7", "1.3.7.0", 0 }, { "1.3.7", "", 0 }, { "1.3.x", "1.0", 0 }, { "1.2", "1.10", -1 },
        { "v1.10", "1.9", 1 }, { "1.3", "1.3.0", 0 }, { "1.3.7-beta", "1.0", 0 }, { "1..2", "1.0", 0 }, { "1.2.", "1.0", 0 },
        { " 1.4.0 ", "1.3.7", 1 }, { "99999999999", "1", 0 }, { "vv1", "1", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (varnik::UpdateChecker::compareVersions (c.a, c.b), c.result) << c.a << " vs " << c.b;
}

TEST_F (UpdateFeed, ACacheYoungerThanADayIsUsedWithoutAsking)
{
    // The feed's address is not on the list of local hosts whose cache is skipped.
    LoopbackHttpServer feed ("127.0.0.2");
    // No request gets a usable answer, so an available update can come only from the cache.
    feed.setDefaultReply (Reply::of (Reply::Kind::drop));

    // A stamp that can't be parsed counts as old: the feed is asked, yet the cached update still
    // shows. A stamp in the future counts as young, so the feed is left alone.
    const struct
    {
        const char* name;
        const char* version;
        juce::String checked;
        Status status;
        bool asks;
    } cases[] = {
        { "2 hours, newer", "1.4.0", hoursAgo (2), Status::updateAvailable, false },
        { "30 hours, newer: shown, then asked; the failure keeps it", "1.4.0", hoursAgo (30), Status::updateAvailable, true },
        { "1 hour, the same version", "1.3.7", hoursAgo (1), Status::idle, false },
        { "in the future", "1.3.7", hoursAgo (-5), Status::idle, false },
        { "a time that is no time", "1.4.0", "yesterday", Status::updateAvailable, true },
        { "stored in UTC", "1.4.0", varnik::toUtcIso8601 (juce::Time::getCurrentTime() - juce::RelativeTime::hours (3)), Status::updateAvailable, false },
    };

    for (const auto& c : cases)
    {
        storeCache (c.version, "https://example.com/download", c.checked);
        // One feed serves the whole table, so each case counts only the connections made after
        // this point.
        const auto before = feed.connectionCount();
        varnik::UpdateChecker checker (configFor (feed));
        checker.checkOnStartup();
        // Read before the wait, to catch the state right after startup. A cached update shows at
        // once, even while the feed is being asked; "checking" is expected only where the feed is
        // asked and there is no update to show.
        EXPECT_EQ (checker.getStatus(), c.asks && c.status != Status::updateAvailable ? Status::checking : c.status) << c.name;
        waitUntilDone (checker);

        // Leaves a connection that should not have been made a moment to be counted.
        juce::Thread::sleep (30);
        EXPECT_EQ (feed.connectionCount() - before, c.asks ? 1 : 0) << c.name;
        EXPECT_EQ (checker.getStatus(), c.status) << c.name;
    }
}

// Turkish number formatting uses a decimal comma. A stamp whose fraction of a second went through
// the host's locale would carry that comma into the settings file.
TEST_F (UpdateFeedInATurkishHost, AFetchStoresItsStampWithADecimalPoint)
{
    LoopbackHttpServer feed;
    feed.enqueue (Reply::json (200, R"({"latest_version": "1.4.0", "download_url": "https://example.com/download"})"));

    varnik::UpdateChecker checker (configFor (feed));
    checker.checkOnStartup();
    waitUntilDone (checker);
    // Stops here on a failed fetch, since there would be no fresh stamp to examine.
    ASSERT_EQ (checker.getStatus(), Status::updateAvailable);

    const auto stamp = store.getSection ("updates")["last_checked_utc"].toString();
    EXPECT_TRUE (isIso8601WithDecimalPoint (stamp) && stamp.endsWith ("Z")) << stamp;
}

TEST_F (UpdateFeed, OnlyAGoodReplyWithAnHttpsLinkAnnouncesAnUpdate)
{
    LoopbackHttpServer feed;

    // The link is pasted into the JSON without escaping, so it must hold no quote or backslash.
    const auto newer = [] (const juce::String& link) { return Reply::json (200, R"({"latest_version": "1.4.0", "download_url": ")" + link + "\"}"); };

    // A refused link is not a failed fetch: the reply counts as upToDate with an empty link, and
    // it is cached. A wrong HTTP status, a malformed body or an unreadable version such as
    // "1.4-beta" is a failed fetch, which ends in idle and stores nothing.
    const struct
    {
        const char* name;
        Reply reply;
        Status status; // idle: the fetch failed
        const char* link;
        // Only the silent reply sets its own value, so that case gives up after a second instead
        // of the patient wait.
        int timeoutMs = TestWaits::patientMs;
    } cases[] = {
        { "newer with https", newer ("https://example.com/download"), Status::updateAvailable, "https://example.com/download" },
        { "newer with a signed query", newer ("https://example.com/dl?p=100%&q=a+b&v=%41"), Status::updateAvailable, "https://example.com/dl?p=100%&q=a+b&v=%41" },
        { "newer with http", newer ("http://example.com/download"), Status::upToDate, "" },
        { "newer with file:", newer ("file:///etc/passwd"), Status::upToDate, "" },
        { "newer with javascript:", newer ("javascript:alert(1)"), Status::upToDate, "" },
        { "newer without a link", Reply::json (200, R"({"latest_version": "1.4.0"})"), Status::upToDate, "" },
        { "the same version", Reply::json (200, R"({"latest_version": "v1.3.7", "download_url": "https://example.com/d"})"), Status::upToDate, "https://example.com/d" },
        { "404 with JSON", Reply::json (404, R"({"latest_version": "1.4.0", "download_url": "https://example.com/d"})"), Status::idle, "" },
        { "500 with JSON", Reply::json (500, R"({"latest_version": "1.3.7"})"), Status::idle, "" },
        { "garbage", Reply::of (Reply::Kind::garbage), Status::idle, "" },
        { "an empty object", Reply::json (200, "{}"), Status::idle, "" },
        { "an array", Reply::json (200, "[1]"), Status::idle, "" },
        { "no version", Reply::json (200, R"({"latest_version": "1.4-beta", "download_url": "https://example.com/d"})"), Status::idle, "" },
        { "silence until the time-out", Reply::of (Reply::Kind::silence), Status::idle, "", 1000 },
    };

    for (const auto& c : cases)
    {
        // Empties the section, as a stamp left by the case before would make a failed fetch look
        // as if it had been cached.
        store.setSection ("updates", juce::var (new juce::DynamicObject()));
        feed.enqueue (c.reply);

        varnik::UpdateChecker checker (configFor (feed, c.timeoutMs));
        checker.checkOnStartup();
        waitUntilDone (checker);

        EXPECT_EQ (checker.getStatus(), c.status) << c.name;
        EXPECT_EQ (checker.getDownloadUrl(), c.link) << c.name;

        const auto cache = store.getSection ("updates");
        EXPECT_EQ (cache.hasProperty ("last_checked_utc"), c.status != Status::idle) << c.name << ": a failed fetch leaves the cache";

        if (c.status != Status::idle)
        {
            EXPECT_TRUE (cache["last_checked_utc"].toString().endsWith ("Z")) << c.name;
            // The cache must hold the filtered link too, or a refused address would come back at
            // the next start.
            EXPECT_EQ (cache["download_url"].toString(), c.link) << c.name;
        }
    }

    // Covers the requests of all cases at once, since they share this feed.
    const auto requests = feed.requests();
    EXPECT_TRUE (std::all_of (requests.begin(), requests.end(), [] (const auto& r)
                              { return r.method == "GET" && r.path == "/api/updates/cadrelle.json" && r.header ("Accept") == "application/json"; }));
}

TEST_F (UpdateFeed, TheDownloadPageOpensOnlyAnHttpsLinkAndOpensItAsTheFeedOrItsCacheGaveIt)
{
    RecordingBrowser browser;
    // Has no endpoint, so its state comes only from the setSnapshot calls below.
    varnik::UpdateChecker checker ({ "cadrelle", "Cadrelle", "1.3.7", {}, "VARNIK/Cadrelle" });

    // Nothing is known yet, so there is no link to open. This call and the next, with its
    // javascript: link, must leave no entry, which is why the list below holds a single address.
    checker.openDownloadPage();
    checker.setSnapshot ({ Status::updateAvailable, "1.4.0", "javascript:alert(1)", {} });
    checker.openDownloadPage();
    checker.setSnapshot ({ Status::updateAvailable, "1.4.0", "https://example.com/download", {} });
    checker.openDownloadPage();

    EXPECT_EQ (browser.opened, juce::StringArray ("https://example.com/download"));

    // A young cache is used without asking the feed, which is not local and so not skipped.
    const char* const signedLink = "https://example.com/dl?p=100%&q=a+b&v=%41&sig=a%2Bb%3D";
    LoopbackHttpServer feed ("127.0.0.2");
    feed.setDefaultReply (Reply::of (Reply::Kind::drop));
    storeCache ("1.4.0", signedLink, hoursAgo (1));
    varnik::UpdateChecker cached (configFor (feed));
    // Not waited for: the link of a young cache must be ready as soon as this call returns.
    cached.checkOnStartup();
    cached.openDownloadPage();

    // Decoding would turn %41 into A, and encoding again would turn % into %25. Either would break
    // a signed link, so the text must match character for character.
    EXPECT_EQ (browser.opened, juce::StringArray ({ "https://example.com/download", signedLink }));
}

TEST_F (UpdateFeed, ACheckerDestroyedWhileItsFeedHangsCutsTheRequestAndCachesNothing)
{
    // The feed hangs up itself long before the checker's time-out: a hang-up from the checker's
    // side is its destruction cutting the request, never the request running out.
    LoopbackHttpServer feed;
    feed.setDefaultReply (Reply::silenceFor (TestWaits::patientMs));

    struct Listener : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
        int changes = 0;
    } listener;

    // Held by pointer so that the test picks the moment of destruction. The listener is declared
    // earlier and so outlives the checker.
    auto checker = std::make_unique<varnik::UpdateChecker> (configFor (feed, 4 * TestWaits::patientMs));
    checker->addChangeListener (&listener);
    checker->checkOnStartup();
    // The request must have reached the feed before the checker goes, or there would be nothing in
    // flight to cut.
    ASSERT_TRUE (feed.waitForRequests (1));
    TestWaits::runPostedMessages();
    // The start of the check may itself broadcast. Those messages have just been delivered, so
    // from here on only changes caused by the destruction count.
    listener.changes = 0;

    checker.reset();

    EXPECT_TRUE (TestWaits::sleepUntil ([&feed] { return feed.clientHangUps() == 1; })) << "the request in flight was cut";
    // Delivers whatever the destruction left in the queue; without this a late broadcast would go
    // unnoticed.
    TestWaits::runPostedMessages();
    EXPECT_EQ (listener.changes, 0) << "no late broadcast";
    // The scratch folder began without this section, so its absence shows that the cut request
    // wrote nothing.
    EXPECT_FALSE (store.getSection ("updates").isObject());
}
