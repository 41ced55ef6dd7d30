/*
 * Sends one support request from a worker thread and returns the outcome on the message thread.
 * The request and its callback are parked under pendingLock before the thread starts; the worker
 * copies the request, posts it as JSON and turns the reply into a status and a user text. The
 * callback is moved out of its field when it is used, so one send cannot be answered twice. The
 * payload, reply and version helpers keep no state.
 */
#include "SupportRequestClient.h"

#include "ServiceEndpoints.h"
#include "TelemetryClient.h"
#include "io/AsciiCase.h"
#include "io/Blanks.h"
#include "io/JsonText.h"
#include "io/UntrustedJson.h"
#include "platform/HostApplicationVersion.h"

namespace varnik
{
    SupportRequestClient::SupportRequestClient()
        : SupportRequestClient (Config { getSupportEndpoint(), 10000 })
    {
    }

    SupportRequestClient::SupportRequestClient (Config configToUse)
        : juce::Thread ("VarnikSupportRequest")
        , config (std::move (configToUse))
    {
    }

    SupportRequestClient::~SupportRequestClient()
    {
        // The connection is cut before the wait, so a blocked exchange need not run to its
        // time-out. With the default 10000 ms the wait is at most 11000 ms; a negative time-out
        // counts as 0 and leaves 1000 ms.
        cancel();
        stopThread (juce::jmax (0, config.timeoutMs) + 1000);

        const juce::ScopedLock sl (pendingLock);
        completion = nullptr;
        pending = {};
    }

    bool SupportRequestClient::send (SupportRequest request, Completion onComplete)
    {
        if (isThreadRunning() || onComplete == nullptr)
            return false;

        {
            // Both fields are filled before the thread starts, because run reads them without
            // waiting for anything.
            const juce::ScopedLock sl (pendingLock);
            pending = std::move (request);
            completion = std::move (onComplete);
        }

        return startThread();
    }

    void SupportRequestClient::cancel()
    {
        // The exit flag goes up before the connection is cut, so when perform returns early, run
        // already sees the flag and skips the callback.
        signalThreadShouldExit();
        connection.cancel();
    }

    void SupportRequestClient::run()
    {
        SupportRequest request;

        {
            const juce::ScopedLock sl (pendingLock);
            request = pending;
        }

        // Checked here and not in send, so this answer reaches the caller through the same posted
        // callback as any other, with status code 0.
        if (! isAvailable())
        {
            complete ({ false, 0, unavailableMessage, {} });
            return;
        }

        ServiceConnection::Request exchange;
        exchange.endpoint = config.endpoint;
        exchange.headers = requestHeaders;
        exchange.postBody = createPayloadJson (request);
        exchange.timeoutMs = config.timeoutMs;
        const auto reply = connection.perform (exchange, *this);

        // An abandoned exchange still returns a reply; without this test it would be reported to
        // the user as a failure.
        if (threadShouldExit())
            return;

        complete (interpretReply (reply));
    }

    void SupportRequestClient::complete (const SupportResponse& response)
    {
        Completion callback;

        {
            const juce::ScopedLock sl (pendingLock);
            // Taken under the lock but called outside it. The explicit null is needed because a
            // moved-from std::function has no specified value.
            callback = std::move (completion);
            completion = nullptr;
        }

        if (callback != nullptr)
            juce::MessageManager::callAsync ([callback = std::move (callback), response] { callback (response); });
    }

    SupportResponse SupportRequestClient::interpretReply (const ServiceReply& reply)
    {
        SupportResponse response;
        response.statusCode = reply.statusCode;

        if (! reply.opened)
        {
            response.message = "Could not reach VARNIK support. Check your connection and try again.";
            return response;
        }

        const auto parsed = reply.bodyTooLarge ? juce::var() : parseUntrustedJson (reply.body);
        const auto statusOk = reply.statusCode >= 200 && reply.statusCode <= 299;
        const auto truth = parsed.isObject() ? parsed["ok"] : juce::var();
        // Status and body must agree: a 200 without an "ok" field fails, and so does a 500 that
        // says "ok": true.
        response.ok = statusOk && ! truth.isVoid() && static_cast<bool> (truth);

        if (parsed.isObject() && ! parsed["requestId"].isVoid())
            response.requestId = blanks::trim (parsed["requestId"].toString());

        const auto own = parsed.isObject() && ! parsed["message"].isVoid() ? blanks::trim (parsed["message"].toString()) : juce::String();

        // The service's own text wins over any status. A blank one is trimmed to empty and falls
        // through, so a bare 503 gives the "temporarily unavailable" text.
        if (own.isNotEmpty())
            response.message = own;
        else if (reply.statusCode == 429)
            response.message = "Too many support requests. Please wait a minute and try again.";
        else if (reply.statusCode >= 500)
            response.message = "VARNIK support is temporarily unavailable. Please try again.";
        else if (response.ok)
            response.message = "Message sent.";
        else
            response.message = "The support request could not be sent.";

        return response;
    }

    juce::String SupportRequestClient::createPayloadJson (const SupportRequest& request)
    {
        auto* body = new juce::DynamicObject();
        body->setProperty ("schema", 1);
        body->setProperty ("reply_email", blanks::trim (request.replyEmail));
        body->setProperty ("message", blanks::trim (request.message));
        body->setProperty ("product", ascii::toLowerCase (blanks::trim (request.product)));
        body->setProperty ("product_name", blanks::trim (request.productName));
        body->setProperty ("version", blanks::trim (request.version));
        body->setProperty ("platform", ascii::toLowerCase (blanks::trim (request.platform)));
        body->setProperty ("format", ascii::toLowerCase (blanks::trim (request.format)));

        if (const auto daw = blanks::trim (request.daw); daw.isNotEmpty())
            body->setProperty ("daw", daw);

        if (const auto dawVersion = blanks::trim (request.dawVersion); dawVersion.isNotEmpty())
            body->setProperty ("daw_version", dawVersion);

        // Sent as one string value, neither trimmed nor parsed into nested JSON; like the two host
        // fields above, it is left out when empty.
        if (request.projectJson.isNotEmpty())
            body->setProperty ("project_json", request.projectJson);

        return json::write (juce::var (body), json::Layout::multiLine);
    }

    juce::String SupportRequestClient::sanitiseHostVersion (const juce::String& text)
    {
        // Filtering comes first because it can expose new blanks and punctuation at the start: "
        // (12.1" becomes "(12.1", then "12.1". The last trim removes a blank left at either end by
        // the punctuation step or by the cut at 32.
        return text.retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ._()+-")
                   .trim()
                   .trimCharactersAtStart ("._()+-")
                   .substring (0, 32)
                   .trim();
    }

    juce::String SupportRequestClient::getHostApplicationVersion()
    {
        return sanitiseHostVersion (platform::hostApplicationVersion());
    }

    juce::String SupportRequestClient::getPlatformName()
    {
        return TelemetryClient::getPlatformName();
    }
}
