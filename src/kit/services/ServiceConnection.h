#pragma once

#include <juce_core/juce_core.h>

namespace varnik
{
    /** What one exchange with a maker service brought back. */
    struct ServiceReply
    {
        bool opened = false;      // a reply's status line and headers arrived
        int statusCode = 0;       // 0 when none arrived
        juce::String body;        // at most maxReplyBytes; empty when the reply was larger
        bool bodyTooLarge = false;

        bool isSuccess() const noexcept { return opened && statusCode >= 200 && statusCode <= 299; }
    };

    /** One JSON exchange with a maker web service at a time, which another thread can cut short.

        The request never leaves the endpoint's host: redirects are not followed, so a 3xx reply
        is an answer like any other and the callers treat it as a failure. The reply body is read
        up to maxReplyBytes; a longer one is dropped whole rather than parsed in part. An empty
        endpoint opens no connection at all.

        Threads: perform runs on the service's own thread (the worker it is given), one call at a
        time; cancel may be called from any thread and returns at once. perform gives up before it
        opens anything once the worker has been asked to exit, so the owner's order "signal the
        thread, then cancel" leaves no window in which a connection could start unseen.
    */
    class ServiceConnection
    {
    public:
        struct Request
        {
            juce::String endpoint;
            juce::String headers;  // extra header lines, each ending in CR LF
            juce::String postBody; // sent as a POST when not empty, else the request is a GET
            int timeoutMs = 10000;
        };

        ServiceConnection() = default;

        ServiceReply perform (const Request& request, juce::Thread& worker);

        /** Abandons the request in flight, if any; its perform returns an unopened reply. */
        void cancel();

        static constexpr int maxReplyBytes = 64 * 1024;

    private:
        juce::CriticalSection lock;
        juce::WebInputStream* current = nullptr;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ServiceConnection)
    };
}
