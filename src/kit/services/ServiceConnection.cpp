#include "ServiceConnection.h"

namespace varnik
{
    namespace
    {
        /** Stops a POST's upload as soon as the worker is asked to exit. */
        struct ExitWatch : juce::WebInputStream::Listener
        {
            explicit ExitWatch (juce::Thread& workerToWatch) : worker (workerToWatch) {}

            bool postDataSendProgress (juce::WebInputStream&, int, int) override { return ! worker.threadShouldExit(); }

            juce::Thread& worker;
        };

        // Reads until the end of the body, keeping one byte beyond the limit to tell a body of
        // exactly the limit from a longer one.
        juce::MemoryBlock readLimited (juce::InputStream& stream, juce::Thread& worker, bool& tooLarge)
        {
            juce::MemoryOutputStream out;
            char buffer[8192];

            while (! stream.isExhausted() && ! worker.threadShouldExit())
            {
                const auto wanted = (int) juce::jmin ((juce::int64) sizeof (buffer), (juce::int64) ServiceConnection::maxReplyBytes + 1 - (juce::int64) out.getDataSize());
                const auto got = stream.read (buffer, wanted);

                if (got <= 0)
                    break;

                out.write (buffer, (size_t) got);

                if (out.getDataSize() > (size_t) ServiceConnection::maxReplyBytes)
                {
                    tooLarge = true;
                    return {};
                }
            }

            return out.getMemoryBlock();
        }
    }

    ServiceReply ServiceConnection::perform (const Request& request, juce::Thread& worker)
    {
        ServiceReply reply;

        if (request.endpoint.trim().isEmpty())
            return reply;

        auto url = juce::URL (request.endpoint.trim());
        const auto post = request.postBody.isNotEmpty();

        if (post)
            url = url.withPOSTData (request.postBody);

        juce::WebInputStream stream (url, post);
        stream.withExtraHeaders (request.headers)
              .withConnectionTimeout (juce::jmax (1, request.timeoutMs))
              .withNumRedirectsToFollow (0);

        {
            const juce::ScopedLock sl (lock);

            if (worker.threadShouldExit())
                return reply;

            current = &stream;
        }

        ExitWatch watch (worker);
        const auto connected = stream.connect (&watch);
        juce::MemoryBlock body;

        // A connection that ended without a status line (refused, dropped, timed out, or
        // answered with something that is no HTTP) is no reply at all.
        reply.statusCode = connected ? stream.getStatusCode() : 0;

        if (reply.statusCode >= 100 && ! worker.threadShouldExit())
        {
            reply.opened = true;
            body = readLimited (stream, worker, reply.bodyTooLarge);
        }
        else
        {
            reply.statusCode = 0;
        }

        {
            const juce::ScopedLock sl (lock);
            current = nullptr;
        }

        // A transfer cut short by an exit request is no answer at all.
        if (worker.threadShouldExit())
            return {};

        reply.body = juce::String::fromUTF8 (static_cast<const char*> (body.getData()), (int) body.getSize());
        return reply;
    }

    void ServiceConnection::cancel()
    {
        const juce::ScopedLock sl (lock);

        if (current != nullptr)
            current->cancel();
    }
}
