/*
 * Runs the support client against a loopback HTTP server and checks both directions: the JSON and
 * headers that go out, and the outcome, status and user message that each kind of reply turns
 * into. Tests that need an answer go through sendAndWait, which keeps the message loop running
 * until the callback has stored it. Payload and version rules are also checked on the client's
 * static functions, with no server involved. A client takes one request at a time and accepts the
 * next once its thread has ended, so tests that reuse a client or server wait for that end.
 */
#include "HostLocale.h"
#include "LoopbackHttpServer.h"
#include "kit/services/SupportRequestClient.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    using Reply = LoopbackHttpServer::Reply;

    // Several fields carry outer blanks or capitals, so trimming and lower-casing show up in the
    // payload: " Cadrelle " has to leave as product "cadrelle" but as product_name "Cadrelle". The
    // project is itself JSON text, which lets a test tell a string from a nested object.
    varnik::SupportRequest sampleRequest()
    {
        varnik::SupportRequest request;
        request.replyEmail = "  someone@example.com ";
        request.message = "  The chords stop after bar four.  ";
        request.product = " Cadrelle ";
        request.productName = " Cadrelle ";
        request.version = "1.3.7";
        request.platform = "Linux";
        request.format = "AU";
        request.daw = " Reaper ";
        request.dawVersion = "7.1";
        request.projectJson = R"({"format":"x"})";
        return request;
    }

    /** Sends and runs the message loop until the answer arrived or limitMs passed. */
    std::optional<varnik::SupportResponse> sendAndWait (varnik::SupportRequestClient& client, varnik::SupportRequest request,
                                                        int limitMs = TestWaits::patientMs)
    {
        std::optional<varnik::SupportResponse> answer;

        // A refused send gives the same empty result as a time-out, so a caller's has_value check
        // covers both.
        if (! client.send (std::move (request), [&answer] (const varnik::SupportResponse& r) { answer = r; }))
            return std::nullopt;

        TestWaits::runMessagesUntil ([&answer] { return answer.has_value(); }, limitMs);
        return answer;
    }

    // Lists the names in the order the object holds them, so comparing the result checks order as
    // well as presence. The var must hold a JSON object: for anything else getDynamicObject
    // returns null, and it is dereferenced here.
    juce::StringArray requestKeys (const juce::var& object)
    {
        juce::StringArray keys;
        for (const auto& property : object.getDynamicObject()->getProperties())
            keys.add (property.name.toString());
        return keys;
    }

    using SupportRequestClientInATurkishHost = InATurkishHost<>;
}

// Checks the body twice: as text against createPayloadJson, then field by field after parsing. The
// first check is what lets the payload tests below call createPayloadJson directly and still speak
// for what is sent.
TEST (SupportRequestClient, PostsTheExactBodyAndHeaders)
{
    LoopbackHttpServer server;
    server.setDefaultReply (Reply::json (200, R"({"ok": true, "requestId": "R1"})"));
    varnik::SupportRequestClient client ({ server.url ("/api/plugin-support"), 2000 });

    const auto answer = sendAndWait (client, sampleRequest());
    ASSERT_TRUE (answer.has_value());
    // Exactly one request also means that nothing was sent twice, and it makes front() below
    // valid.
    ASSERT_EQ (server.requestCount(), 1);

    const auto request = server.requests().front();
    EXPECT_EQ (request.method, "POST");
    EXPECT_EQ (request.path, "/api/plugin-support");
    EXPECT_EQ (request.header ("Accept"), "application/json");
    EXPECT_EQ (request.header ("Content-Type"), "application/json");
    EXPECT_EQ (request.header ("X-Varnik-Client"), "plugin-support/1");
    EXPECT_EQ (request.body, varnik::SupportRequestClient::createPayloadJson (sampleRequest()));

    const auto body = juce::JSON::parse (request.body);
    // The comparison is exact, so a key that is renamed, added, missing or moved fails the test.
    EXPECT_EQ (requestKeys (body), juce::StringArray ({ "schema", "reply_email", "message", "product", "product_name", "version", "platform",
                                                   "format", "daw", "daw_version", "project_json" }));
    // Outer blanks go from the address and the message, while those between the words of the
    // message stay.
    EXPECT_EQ (body["reply_email"].toString(), "someone@example.com");
    EXPECT_EQ (body["message"].toString(), "The chords stop after bar four.");
    // Both names start as " Cadrelle ": product is trimmed and lower-cased, product_name is
    // trimmed and keeps its capital.
    EXPECT_EQ (body["product"].toString(), "cadrelle");
    EXPECT_EQ (body["product_name"].toString(), "Cadrelle");
    EXPECT_EQ (body["platform"].toString(), "linux");
    EXPECT_EQ (body["format"].toString(), "au");
    EXPECT_EQ (body["daw"].toString(), "Reaper");
    EXPECT_TRUE (body["project_json"].isString()) << "the snapshot travels as text";
    // Parsing the body undoes the escaping of the inner quotes, so the text has to come back
    // character for character.
    EXPECT_EQ (body["project_json"].toString(), R"({"format":"x"})");
}

TEST_F (SupportRequestClientInATurkishHost, NamesAreLowerCasedAsInTheCLocale)
{
    auto request = sampleRequest();
    request.product = " CADRELLE ";
    request.platform = "LINUX";
    request.format = "VST3";

    const auto body = juce::JSON::parse (varnik::SupportRequestClient::createPayloadJson (request));
    EXPECT_EQ (body["product"].toString() + " " + body["platform"].toString() + " " + body["format"].toString(), "cadrelle linux vst3");
}

// A host fact that is empty, or blank once trimmed, loses its key instead of being sent as an
// empty string. Here the three blanks in daw and the empty dawVersion both disappear, and so does
// the empty project.
TEST (SupportRequestClient, LeavesOutEmptyHostFactsAndProject)
{
    auto request = sampleRequest();
    request.daw = "   ";
    request.dawVersion = {};
    request.projectJson = {};
    EXPECT_EQ (requestKeys (juce::JSON::parse (varnik::SupportRequestClient::createPayloadJson (request))),
               juce::StringArray ({ "schema", "reply_email", "message", "product", "product_name", "version", "platform", "format" }));

    // Unlike daw above, the project is not trimmed before the emptiness check, so three blanks
    // count as content and keep their key.
    request.projectJson = "   ";
    EXPECT_EQ (juce::JSON::parse (varnik::SupportRequestClient::createPayloadJson (request))["project_json"].toString(), "   ")
        << "the snapshot is sent as given";
}

// Characters outside the allowed set are dropped, not replaced: "1.2.3-rc1/b" closes up to
// "1.2.3-rc1b". A bracket or dot is lost at the start though both are kept further in, hence
// "beta) 2.1" and "7.0". The long case has 40 characters with a blank as the 32nd; the 31 expected
// show that the text is cut and does not end in that blank.
TEST (SupportRequestClient, HostVersionKeepsPlainCharactersOnly)
{
    const std::pair<juce::String, juce::String> cases[] {
        { "Version 12.0.1 (5589)", "Version 12.0.1 (5589)" },
        { "(beta) 2.1", "beta) 2.1" },
        { "1.2.3-rc1/b", "1.2.3-rc1b" },
        { "1234567890123456789012345678901 34567890", "1234567890123456789012345678901" },
        { "/\\:;\"", "" },
        { "  ..7.0  ", "7.0" },
    };

    for (const auto& [raw, kept] : cases)
        EXPECT_EQ (varnik::SupportRequestClient::sanitiseHostVersion (raw), kept) << raw;
}

TEST (SupportRequestClient, TurnsEveryReplyIntoAnOutcomeAndAMessage)
{
    const struct
    {
        const char* name;
        Reply reply;
        // Success takes both a good status and a JSON ok of true: a 200 without ok fails, and so
        // does a 429 that says ok. The reply past 64 KB fails although its text says ok.
        bool ok;
        // 0 means that no usable HTTP reply came at all, as with garbage, a dropped connection or
        // silence. A redirect is not followed and keeps its own 307.
        int status;
        // A message in the reply wins over the built-in text, even for a 429, and is trimmed
        // first. One that is blank counts as none, so the 404 row falls back to the general text.
        const char* message;
        // Trimmed like the message, Unicode blanks included, and kept when the request failed, as
        // R2 shows.
        const char* requestId;
        int timeoutMs = TestWaits::patientMs; // a reply is waited for patiently: a loaded machine's slow loopback is no time-out
    } cases[] = {
        { "accepted", Reply::json (200, R"({"ok": true, "requestId": "  R1  "})"), true, 200, "Message sent.", "R1" },
        { "200 with ok false", Reply::json (200, R"({"ok": false})"), false, 200, "The support request could not be sent.", "" },
        { "200 without ok", Reply::json (200, R"({"requestId": "R2"})"), false, 200, "The support request could not be sent.", "R2" },
        { "201 with its own message", Reply::json (201, R"({"ok": true, "message": "Thanks!"})"), true, 201, "Thanks!", "" },
        { "Unicode blanks around", Reply::json (200, R"({"ok": true, "requestId": "\u202fR4\u00a0", "message": "\u2007Thanks!\u0085"})"), true, 200, "Thanks!", "R4" },
        { "429 empty", Reply::json (429, {}), false, 429, "Too many support requests. Please wait a minute and try again.", "" },
        { "429 with a message", Reply::json (429, R"({"ok": true, "message": "Slow down"})"), false, 429, "Slow down", "" },
        { "503 not JSON", Reply::json (503, "<html>down</html>"), false, 503, "VARNIK support is temporarily unavailable. Please try again.", "" },
        { "404 with a blank message", Reply::json (404, R"({"message": "   "})"), false, 404, "The support request could not be sent.", "" },
        { "a redirect is no answer", Reply::redirect (307, "http://127.0.0.2:9/"), false, 307, "The support request could not be sent.", "" },
        { "after 100 Continue", Reply { Reply::Kind::continueThenRespond, 200, R"({"ok": true, "requestId": "R3"})", {} }, true, 200, "Message sent.", "R3" },
        { "garbage", Reply::of (Reply::Kind::garbage), false, 0, "Could not reach VARNIK support. Check your connection and try again.", "" },
        { "dropped", Reply::of (Reply::Kind::drop), false, 0, "Could not reach VARNIK support. Check your connection and try again.", "" },
        { "silence", Reply::of (Reply::Kind::silence), false, 0, "Could not reach VARNIK support. Check your connection and try again.", "", 1000 },
        { "a reply past 64 KB", Reply::json (200, R"({"ok": true, "pad": ")" + juce::String::repeatedString ("x", 70000) + "\"}"), false, 200,
          "The support request could not be sent.", "" },
    };

    LoopbackHttpServer server;

    for (const auto& c : cases)
    {
        // A new client for each row, since the time-out is fixed at construction; the server is
        // shared.
        varnik::SupportRequestClient client ({ server.url ("/api/plugin-support"), c.timeoutMs });
        // Queued before the send, so that the reply is in place when the request arrives.
        server.enqueue (c.reply);
        // libcurl counts the upload into its five-second speed window, so a silent server is
        // given up after about six seconds here.
        const auto answer = sendAndWait (client, sampleRequest());
        ASSERT_TRUE (answer.has_value()) << c.name;
        EXPECT_EQ (answer->ok, c.ok) << c.name;
        EXPECT_EQ (answer->statusCode, c.status) << c.name;
        EXPECT_EQ (answer->message, c.message) << c.name;
        EXPECT_EQ (answer->requestId, c.requestId) << c.name;

        // The answer can come before the client's thread has finished. Waiting for its end keeps
        // this row from running into the next one and shows that the thread does end.
        ASSERT_TRUE (TestWaits::sleepUntil ([&client] { return ! client.isThreadRunning(); })) << c.name;
    }
}

// A 307 asks for the same POST again at the new address, so following it would hand the user's
// message and e-mail address to another host. The client has to report a failure instead.
TEST (SupportRequestClient, ARedirectNeverReachesAnotherServer)
{
    LoopbackHttpServer first, second ("127.0.0.2");
    first.setDefaultReply (Reply::redirect (307, second.url ("/api/plugin-support")));
    varnik::SupportRequestClient client ({ first.url ("/api/plugin-support"), 1000 });

    const auto answer = sendAndWait (client, sampleRequest());
    ASSERT_TRUE (answer.has_value());
    EXPECT_FALSE (answer->ok);
    EXPECT_EQ (first.requestCount(), 1);
    // Leaves time for a late connection; without the pause the count below could be read before
    // one was made.
    juce::Thread::sleep (100);
    // Counts connections rather than requests, so even opening one without sending anything fails
    // the test.
    EXPECT_EQ (second.connectionCount(), 0);
}

// Covers two ways to have no service. A refused connection is reported like a dropped one, with
// status 0. An empty URL makes the client unavailable, yet send still accepts the request and
// answers with a message of its own: sendAndWait would return nothing if send had refused.
TEST (SupportRequestClient, NoServiceNoConnection)
{
    {
        // A port nothing listens on: bound, then closed.
        juce::String closedUrl;
        {
            LoopbackHttpServer gone;
            closedUrl = gone.url ("/api/plugin-support");
        }

        varnik::SupportRequestClient client ({ closedUrl, 1000 });
        const auto answer = sendAndWait (client, sampleRequest());
        ASSERT_TRUE (answer.has_value());
        EXPECT_FALSE (answer->ok);
        EXPECT_EQ (answer->statusCode, 0);
        EXPECT_EQ (answer->message, "Could not reach VARNIK support. Check your connection and try again.");
    }

    varnik::SupportRequestClient unavailable ({ {}, 1000 });
    EXPECT_FALSE (unavailable.isAvailable());
    const auto answer = sendAndWait (unavailable, sampleRequest());
    ASSERT_TRUE (answer.has_value());
    EXPECT_EQ (answer->message, "Support requests are not available in this build.");
}

TEST (SupportRequestClient, OneRequestAtATimeAndACancelLeavesNoAnswer)
{
    LoopbackHttpServer server;
    // The first request meets silence and stays open until it is cancelled; the one sent at the
    // end gets the default reply.
    server.enqueue (Reply::of (Reply::Kind::silence));
    server.setDefaultReply (Reply::json (200, R"({"ok": true, "requestId": "R9"})"));
    // Waited out, the silent transfer would end after this.
    constexpr int waitedOutMs = 60000;
    varnik::SupportRequestClient client ({ server.url ("/api/plugin-support"), waitedOutMs });

    // Shared by the callbacks of the first two sends, so an answer from either one would show.
    int answers = 0;
    ASSERT_TRUE (client.send (sampleRequest(), [&answers] (const varnik::SupportResponse&) { ++answers; }));
    EXPECT_FALSE (client.send (sampleRequest(), [&answers] (const varnik::SupportResponse&) { ++answers; })) << "one at a time";
    EXPECT_FALSE (client.send (sampleRequest(), nullptr));
    // Cancels only after the request has reached the server, so that a transfer under way is cut
    // and not one that has yet to start.
    ASSERT_TRUE (server.waitForRequests (1));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    client.cancel();

    ASSERT_TRUE (TestWaits::runMessagesUntil ([&client] { return ! client.isThreadRunning(); }, waitedOutMs));
    // Half of the 60000 ms time-out leaves a slow machine 30 seconds and still tells a cut
    // transfer from one that was waited out.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, waitedOutMs / 2) << "the transfer is cut, not waited out";
    // Delivers whatever was already posted, so a count of 0 means that no answer was on its way,
    // not merely that it had yet to be handled.
    TestWaits::runPostedMessages();
    EXPECT_EQ (answers, 0);

    const auto next = sendAndWait (client, sampleRequest());
    ASSERT_TRUE (next.has_value()) << "a later send works once the thread has ended";
    EXPECT_EQ (next->requestId, "R9");
}

TEST (SupportRequestClient, AMegabyteOfProjectArrivesWhole)
{
    LoopbackHttpServer server;
    server.setDefaultReply (Reply::json (200, R"({"ok": true})"));
    // What is tested is a whole arrival, not speed: under the sanitizers on a loaded machine a
    // megabyte takes its time, so the time-out leaves it room.
    varnik::SupportRequestClient client ({ server.url ("/api/plugin-support"), 30000 });

    auto request = sampleRequest();
    // The repeated piece is three characters and four UTF-8 bytes, so 350000 of them make
    // 1,050,000 characters and 1,400,000 bytes. Its inner quotes are not escaped, so the text is
    // not valid JSON on its own and must still arrive unchanged.
    request.projectJson = "{\"notes\":\"" + juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9\"x"), 350000) + "\"}";
    // Waits longer than the client's own 30000 ms, so a transfer that is too slow ends as a failed
    // answer instead of as no answer.
    const auto answer = sendAndWait (client, request, 40000);

    ASSERT_TRUE (answer.has_value());
    EXPECT_TRUE (answer->ok);
    ASSERT_EQ (server.requestCount(), 1);
    EXPECT_EQ (juce::JSON::parse (server.requests().front().body)["project_json"].toString(), request.projectJson);
}
