#pragma once

#include "ServiceConnection.h"
#include "SupportRequest.h"

#include <functional>

namespace varnik
{
    /** Sends one contact-support request at a time to the maker's support service as one JSON
        POST, on its own thread ("VarnikSupportRequest"), and hands the outcome, with a message
        for the user, to a callback on the message thread. With an empty endpoint it opens no
        connection and answers that support requests are not available.

        Threads: construction, send, cancel and destruction on the message thread; the request
        runs on the client's thread; the callback is posted to the message thread, at most once
        per send, and never after cancel or destruction.
    */
    class SupportRequestClient : private juce::Thread
    {
    public:
        struct Config
        {
            juce::String endpoint;
            int timeoutMs = 10000;
        };

        /** The build's support endpoint and a 10000 ms time-out. */
        SupportRequestClient();
        explicit SupportRequestClient (Config configToUse);

        /** Abandons a running request and waits for its thread, at most the time-out and one
            second more.
        */
        ~SupportRequestClient() override;

        using Completion = std::function<void (const SupportResponse&)>;

        /** Starts sending; false, changing nothing, while a request runs or without a callback. */
        bool send (SupportRequest request, Completion onComplete);

        /** Abandons the running request without waiting; its callback is never called. */
        void cancel();

        using juce::Thread::isThreadRunning;

        /** False when the build names no support endpoint. */
        bool isAvailable() const { return config.endpoint.trim().isNotEmpty(); }

        static juce::String createPayloadJson (const SupportRequest& request);

        /** Keeps letters, digits, spaces and "._()+-", no leading punctuation, at most 32
            characters.
        */
        static juce::String sanitiseHostVersion (const juce::String& text);

        /** The host application's version, filtered. */
        static juce::String getHostApplicationVersion();

        /** The build's platform: "macos", "linux" or "windows". */
        static juce::String getPlatformName();

        /** The outcome and user message a reply (or its absence) amounts to. */
        static SupportResponse interpretReply (const ServiceReply& reply);

        static constexpr const char* requestHeaders = "Accept: application/json\r\nContent-Type: application/json\r\nX-Varnik-Client: plugin-support/1\r\n";
        static constexpr const char* unavailableMessage = "Support requests are not available in this build.";

    private:
        void run() override;
        void complete (const SupportResponse& response);

        const Config config;
        ServiceConnection connection;

        juce::CriticalSection pendingLock;
        SupportRequest pending;
        Completion completion;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SupportRequestClient)
    };
}
