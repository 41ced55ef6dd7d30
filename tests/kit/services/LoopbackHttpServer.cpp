/*
 * Plays a scripted HTTP server on one thread of its own, for tests to send real requests to. run()
 * accepts a connection, readRequest() takes one whole request off it, and serve() records it,
 * picks a reply and writes, trickles or withholds that reply before run() closes the connection.
 * The script, default reply, record and counters are shared with the calling threads; lock covers
 * just the copy or count, never socket work, so a silent reply blocks no caller. A reply must be
 * enqueued before its request has been read, for serve() chooses at that moment.
 */
#include "LoopbackHttpServer.h"

namespace
{
    juce::String reasonFor (int status)
    {
        switch (status)
        {
            case 100: return "Continue";
            case 200: return "OK";
            case 201: return "Created";
            case 204: return "No Content";
            case 301: return "Moved Permanently";
            case 302: return "Found";
            case 307: return "Temporary Redirect";
            case 404: return "Not Found";
            case 429: return "Too Many Requests";
            case 500: return "Internal Server Error";
            case 503: return "Service Unavailable";
            default: return "Status";
        }
    }

    bool writeAll (juce::StreamingSocket& socket, const juce::String& text)
    {
        const auto utf8 = text.toUTF8();
        // sizeInBytes() counts the terminating null, which must stay off the wire: "OK" gives 3 -
        // 1 = 2.
        const auto size = (int) utf8.sizeInBytes() - 1;
        return size <= 0 || socket.write (utf8.getAddress(), size) == size;
    }
}

juce::String LoopbackHttpServer::Request::header (const juce::String& name) const
{
    // The first of several equal headers wins, and only the first colon splits, so "Host:
    // localhost:8080" yields "localhost:8080".
    for (const auto& line : headerLines)
        if (line.upToFirstOccurrenceOf (":", false, false).trim().equalsIgnoreCase (name))
            return line.fromFirstOccurrenceOf (":", false, false).trim();

    return {};
}

LoopbackHttpServer::LoopbackHttpServer (const juce::String& addressToUse)
    : juce::Thread ("LoopbackHttpServer")
    , address (addressToUse)
{
    // Must hold as many names as clearedProxies has slots, for the loop indexes both together.
    // Both spellings are listed because environment names are case-sensitive on POSIX systems.
    const char* proxies[] { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY" };

    for (size_t i = 0; i < clearedProxies.size(); ++i)
        clearedProxies[i] = std::make_unique<ScopedEnvironmentVariable> (proxies[i], nullptr);

    // Port 0 lets the system pick a free one, which url() reads back from the listener.
    if (listener.createListener (0, address))
        startThread();
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    signalThreadShouldExit();
    stopThread (5000);
    // Closed after the thread was stopped, since run() polls the listener until then.
    listener.close();
}

juce::String LoopbackHttpServer::url (const juce::String& path) const
{
    return "http://" + address + ":" + juce::String (listener.getBoundPort()) + path;
}

void LoopbackHttpServer::enqueue (const Reply& reply)
{
    const juce::ScopedLock sl (lock);
    script.push_back (reply);
}

void LoopbackHttpServer::setDefaultReply (const Reply& reply)
{
    const juce::ScopedLock sl (lock);
    defaultReply = reply;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    const juce::ScopedLock sl (lock);
    return recorded;
}

int LoopbackHttpServer::requestCount() const
{
    const juce::ScopedLock sl (lock);
    return (int) recorded.size();
}

int LoopbackHttpServer::connectionCount() const
{
    const juce::ScopedLock sl (lock);
    return connections;
}

int LoopbackHttpServer::clientHangUps() const
{
    const juce::ScopedLock sl (lock);
    return hangUps;
}

bool LoopbackHttpServer::waitForRequests (int count, int timeoutMs) const
{
    return TestWaits::sleepUntil ([this, count] { return requestCount() >= count; }, timeoutMs);
}

void LoopbackHttpServer::run()
{
    while (! threadShouldExit())
    {
        // waitForNextConnection() blocks, so it is called just when a client waits; the 20 ms
        // slices keep the exit flag in view.
        if (listener.waitUntilReady (true, 20) != 1)
            continue;

        std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());

        if (connection == nullptr)
            continue;

        {
            // Counted before reading, so a client that connects but sends no whole request shows
            // in connectionCount() and not in requestCount().
            const juce::ScopedLock sl (lock);
            ++connections;
        }

        serve (*connection);
        connection->close();
    }
}

bool LoopbackHttpServer::waitReadable (juce::StreamingSocket& connection, int timeoutMs)
{
    // Waits in slices of 20 ms to notice a stop; a timeoutMs of 50 means three slices, up to 60
    // ms. Time-out, stop and socket error all give false.
    for (int waited = 0; waited < timeoutMs && ! threadShouldExit(); waited += 20)
    {
        const auto ready = connection.waitUntilReady (true, 20);

        if (ready != 0)
            return ready == 1;
    }

    return false;
}

bool LoopbackHttpServer::readRequest (juce::StreamingSocket& connection, Request& request)
{
    juce::MemoryBlock received;
    char buffer[4096];
    int headerEnd = -1;

    while (headerEnd < 0)
    {
        if (! waitReadable (connection, TestWaits::patientMs))
            return false;

        const auto got = connection.read (buffer, (int) sizeof (buffer), false);

        if (got <= 0)
            return false;

        received.append (buffer, (size_t) got);
        // Searches all that has come so far, since the blank line may be split between two reads.
        headerEnd = received.toString().indexOf ("\r\n\r\n");
    }

    const auto text = juce::String::fromUTF8 (static_cast<const char*> (received.getData()), (int) received.getSize());
    auto lines = juce::StringArray::fromLines (text.substring (0, headerEnd));
    const auto requestLine = lines[0];
    lines.remove (0);
    request.method = requestLine.upToFirstOccurrenceOf (" ", false, false);
    // Between the first and last blank: "GET /a?b=1 HTTP/1.1" gives "/a?b=1".
    request.path = requestLine.fromFirstOccurrenceOf (" ", false, false).upToLastOccurrenceOf (" ", false, false);
    request.headerLines = lines;

    // The body is counted in bytes, after the blank line that ends the headers.
    const auto headerBytes = (size_t) juce::String (text.substring (0, headerEnd + 4)).getNumBytesAsUTF8();
    const auto length = (size_t) request.header ("Content-Length").getLargeIntValue();

    // Such a client holds its body back until told to go on; if the body came along already,
    // nothing need be said.
    if (request.header ("Expect").equalsIgnoreCase ("100-continue") && received.getSize() < headerBytes + length)
        writeAll (connection, "HTTP/1.1 100 Continue\r\n\r\n");

    while (received.getSize() < headerBytes + length)
    {
        if (! waitReadable (connection, TestWaits::patientMs))
            return false;

        // Asks for no more than the body still lacks: with 100 header bytes, a length of 5000 and
        // 4096 received, 1004.
        const auto got = connection.read (buffer, (int) juce::jmin (sizeof (buffer), headerBytes + length - received.getSize()), false);

        if (got <= 0)
            return false;

        received.append (buffer, (size_t) got);
    }

    request.body = juce::String::fromUTF8 (static_cast<const char*> (received.getData()) + headerBytes, (int) length);
    return true;
}

void LoopbackHttpServer::keepSilent (juce::StreamingSocket& connection, int limitMs)
{
    const auto start = juce::Time::getMillisecondCounter();

    // The unsigned difference stays right when the counter wraps round; a negative limitMs is
    // caught before its cast.
    while (! threadShouldExit() && (limitMs < 0 || juce::Time::getMillisecondCounter() - start < (juce::uint32) limitMs))
    {
        const auto ready = connection.waitUntilReady (true, 20);

        if (ready == 0)
            continue;

        // The whole request is in, so what is left to read is the end of the connection.
        char byte = 0;

        if (ready < 0 || connection.read (&byte, 1, false) <= 0)
        {
            // hangUps grows only here: a stop, an expired limitMs or a byte that can be read ends
            // the silence uncounted.
            const juce::ScopedLock sl (lock);
            ++hangUps;
        }

        return;
    }
}

void LoopbackHttpServer::serve (juce::StreamingSocket& connection)
{
    Request request;

    // An incomplete request is neither recorded nor answered, and uses up no scripted reply.
    if (! readRequest (connection, request))
        return;

    Reply reply;

    {
        // One lock for record and choice: a test that has seen this request counted can enqueue
        // the next reply without this request taking it.
        const juce::ScopedLock sl (lock);
        recorded.push_back (request);

        if (script.empty())
        {
            reply = defaultReply;
        }
        else
        {
            reply = script.front();
            script.pop_front();
        }
    }

    const auto bodyBytes = (int) reply.body.getNumBytesAsUTF8();
    const auto response = "HTTP/1.1 " + juce::String (reply.status) + " " + reasonFor (reply.status) + "\r\n" + reply.extraHeaders
                        + "Content-Length: " + juce::String (bodyBytes) + "\r\nConnection: close\r\n\r\n" + reply.body;

    switch (reply.kind)
    {
        case Reply::Kind::respond:
            writeAll (connection, response);
            break;

        case Reply::Kind::continueThenRespond:
            writeAll (connection, "HTTP/1.1 100 Continue\r\n\r\n");
            writeAll (connection, response);
            break;

        case Reply::Kind::garbage:
            writeAll (connection, "\x01\x02 this is no HTTP at all \xff\xfe\r\n\r\n");
            break;

        case Reply::Kind::drop:
            break;

        case Reply::Kind::silence:
            keepSilent (connection, reply.silenceMs);
            break;

        case Reply::Kind::trickle:
        {
            const auto utf8 = response.toStdString();

            // At the default 200 ms a response of 100 bytes takes about 20 seconds, unless the
            // client goes or the server stops.
            for (size_t i = 0; i < utf8.size() && ! threadShouldExit(); ++i)
            {
                if (connection.write (utf8.data() + i, 1) != 1)
                    break;

                juce::Thread::sleep (reply.trickleDelayMs);
            }
            break;
        }
    }
}
