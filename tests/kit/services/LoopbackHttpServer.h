#pragma once

#include "TestWaits.h"
#include "io/ScopedAppDataFolder.h"

#include <juce_core/juce_core.h>

#include <array>
#include <deque>
#include <memory>
#include <vector>

/** An HTTP server on a loopback address and a free port, in this process, for the kit
    services' tests. It answers each connection, one at a time, by the next reply of its script
    (or the default reply), and records every request: method, path, header lines and body.
    While it lives the proxy variables are cleared, so requests go straight to it and nothing
    leaves the machine.

    Any thread: the server runs its own thread; the script and the record are locked.
*/
class LoopbackHttpServer : private juce::Thread
{
public:
    struct Reply
    {
        enum class Kind
        {
            respond,         // status line, headers, body
            silence,         // reads the request and never answers, or not for silenceMs
            trickle,         // answers a byte at a time, trickleDelayMs apart
            drop,            // closes the connection without a word
            garbage,         // answers bytes that are no HTTP
            continueThenRespond // an interim "100 Continue", then the answer
        };

        Kind kind = Kind::respond;
        int status = 200;
        juce::String body;
        juce::String extraHeaders; // lines ending in CR LF
        int trickleDelayMs = 200;
        int silenceMs = -1; // how long a silence lasts before the server hangs up; for ever when negative

        static Reply json (int status, const juce::String& body) { return { Kind::respond, status, body, "Content-Type: application/json\r\n" }; }
        static Reply of (Kind kind) { Reply r; r.kind = kind; return r; }
        static Reply silenceFor (int ms) { auto r = of (Kind::silence); r.silenceMs = ms; return r; }
        static Reply redirect (int status, const juce::String& location) { return { Kind::respond, status, {}, "Location: " + location + "\r\n" }; }
    };

    struct Request
    {
        juce::String method, path;
        juce::StringArray headerLines;
        juce::String body;

        /** The value of a header, found ignoring case; empty when missing. */
        juce::String header (const juce::String& name) const;
    };

    explicit LoopbackHttpServer (const juce::String& address = "127.0.0.1");
    ~LoopbackHttpServer() override;

    /** "http://ADDRESS:PORT" followed by the path. */
    juce::String url (const juce::String& path) const;

    void enqueue (const Reply& reply);
    void setDefaultReply (const Reply& reply);

    std::vector<Request> requests() const;
    int requestCount() const;

    /** Waits until count requests have arrived; false when time ran out. */
    bool waitForRequests (int count, int timeoutMs = TestWaits::patientMs) const;

    /** Connections accepted, answered or not. */
    int connectionCount() const;

    /** Silences the client ended by hanging up, before the server stopped or hung up itself:
        with a silence shorter than the client's time-out, the mark of a request cut short.
    */
    int clientHangUps() const;

private:
    void run() override;
    void serve (juce::StreamingSocket& connection);
    bool readRequest (juce::StreamingSocket& connection, Request& request);
    bool waitReadable (juce::StreamingSocket& connection, int timeoutMs);
    /** Answers nothing until the client hangs up, the server stops or limitMs passed (never,
        when negative).
    */
    void keepSilent (juce::StreamingSocket& connection, int limitMs);

    std::array<std::unique_ptr<ScopedEnvironmentVariable>, 8> clearedProxies;
    juce::String address;
    juce::StreamingSocket listener;
    mutable juce::CriticalSection lock;
    std::deque<Reply> script;
    Reply defaultReply = Reply::json (200, "{}");
    std::vector<Request> recorded;
    int connections = 0;
    int hangUps = 0;
    juce::StreamingSocket* active = nullptr;

    JUCE_DECLARE_NON_COPYABLE (LoopbackHttpServer)
};
