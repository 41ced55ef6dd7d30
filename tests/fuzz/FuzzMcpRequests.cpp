#include "FuzzProcessor.h"
#include "FuzzSupport.h"
#include "io/UntrustedJson.h"
#include "sync/mcp/McpPluginBridge.h"

#include <string>
#include <string_view>
#include <vector>

// Request files from an MCP server outside the plug-in, handled one after another by a fresh
// bridge on the real processor. Every request gets exactly one answer that parses as a response
// under its own name; a refused request leaves the project as it was; a transaction left open ends
// when its lease runs out; afterwards the processor's state still saves and restores.
//
// The input is one request file, or several, each starting with a line "=== NAME" or
// "=== NAME +SECONDS" (the clock moves forward by SECONDS before that request, so leases run out).
// Inside a request "@instance@", "@now@" and "@later@" stand for this instance's id, the clock and
// ten minutes later: the fuzzer cannot guess a fresh id, and a fixed time would expire.
namespace
{
    using Bytes = std::string;

    constexpr juce::int64 startMs = 1'800'000'000'000;
    constexpr std::size_t maxRequestsPerInput = 4;
    constexpr juce::int64 maxStepSeconds = 100000;

    struct RequestFile
    {
        juce::String name;
        juce::int64 advanceMs = 0;
        Bytes body;
    };

    /** A name a request file can really carry: one path component of checked text. */
    juce::String fileNameFrom (std::string_view header, std::size_t index)
    {
        const auto fallback = "r" + juce::String ((int) index);
        const auto text = FuzzSupport::checkedText (reinterpret_cast<const std::uint8_t*> (header.data()), header.size());

        if (! text.has_value() || text->isEmpty() || header.size() > 200 || *text == "." || *text == ".."
            || text->containsChar ('/') || text->containsChar (0))
            return fallback;

        return *text;
    }

    RequestFile requestFromHeader (std::string_view header, std::size_t index)
    {
        RequestFile request;
        auto name = header;

        if (const auto plus = header.rfind (" +"); plus != std::string_view::npos)
        {
            name = header.substr (0, plus);
            juce::int64 seconds = 0;

            for (const auto c : header.substr (plus + 2))
                if (c >= '0' && c <= '9')
                    seconds = juce::jmin (maxStepSeconds, seconds * 10 + (c - '0'));

            request.advanceMs = seconds * 1000;
        }

        request.name = fileNameFrom (name, index);
        return request;
    }

    std::vector<RequestFile> splitRequests (std::string_view input)
    {
        static constexpr std::string_view marker = "=== ";
        std::vector<RequestFile> requests;
        std::size_t lineStart = 0;
        Bytes* body = nullptr;

        // Bytes before the first header form a request of their own.
        if (input.substr (0, marker.size()) != marker)
        {
            requests.push_back ({ "r0", 0, {} });
            body = &requests.back().body;
        }

        while (lineStart < input.size())
        {
            const auto end = input.find ('\n', lineStart);
            const auto lineEnd = end == std::string_view::npos ? input.size() : end + 1;
            const auto line = input.substr (lineStart, lineEnd - lineStart);

            if (line.substr (0, marker.size()) == marker && requests.size() < maxRequestsPerInput)
            {
                auto header = line.substr (marker.size());

                while (! header.empty() && (header.back() == '\n' || header.back() == '\r'))
                    header.remove_suffix (1);

                requests.push_back (requestFromHeader (header, requests.size()));
                body = &requests.back().body;
            }
            else if (body != nullptr)
            {
                body->append (line);
            }

            lineStart = lineEnd;
        }

        return requests;
    }

    void replaceAll (Bytes& text, std::string_view placeholder, const juce::String& value)
    {
        const std::string replacement = value.toStdString();

        for (auto at = text.find (placeholder); at != Bytes::npos; at = text.find (placeholder, at + replacement.size()))
            text.replace (at, placeholder.size(), replacement);
    }

    juce::MemoryBlock savedState (CadrelleProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    juce::String projectText (CadrelleProcessor& processor)
    {
        return varnik::McpPluginBridge::toJsonText (processor.exportPortableProject());
    }

    /** The one answer in the responses folder, which it leaves empty; a broken property otherwise. */
    juce::var collectOnlyResponse (const juce::File& responses, const juce::String& requestName)
    {
        const auto files = responses.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no);

        if (files.size() != 1)
            FuzzSupport::broken ("a request did not get exactly one response file", requestName + ": " + juce::String (files.size()));

        const auto file = files.getFirst();
        const auto text = file.loadFileAsString();
        const auto response = varnik::parseUntrustedJson (text);
        file.deleteFile();

        if (response.getDynamicObject() == nullptr || response["format"] != juce::var ("varnik-mcp-response"))
            FuzzSupport::broken ("a response is no response object", requestName + "\n" + text);

        if (file.getFileNameWithoutExtension() != response["requestId"].toString() || file.getFileExtension() != ".json")
            FuzzSupport::broken ("a response is filed under another name than its requestId", requestName + " -> " + file.getFileName());

        return response;
    }

    /** What the tick does before it polls. */
    void tick (varnik::McpPluginBridge& bridge, juce::int64 nowMs)
    {
        bridge.expireFinalizedTransactions (nowMs);
        bridge.expireTransactionIfNeeded (nowMs);
    }

    /** Files the bytes as a request, has the bridge handle it and returns its one answer. */
    juce::var answer (varnik::McpPluginBridge& bridge, const juce::String& name, const Bytes& body)
    {
        // Not getChildFile: it reads a name starting with "~" as a home folder.
        const auto requests = bridge.getInstanceFolder().getChildFile ("requests");
        const juce::File file (requests.getFullPathName() + juce::File::getSeparatorString() + name + ".json");

        if (! file.replaceWithData (body.data(), body.size()))
            FuzzSupport::broken ("could not write a request file", file.getFullPathName());

        bridge.processRequestFile (file);

        if (file.exists())
            FuzzSupport::broken ("an answered request file was left behind", name);

        return collectOnlyResponse (bridge.getInstanceFolder().getChildFile ("responses"), name);
    }

    Bytes statusRequest (const juce::String& name, const juce::String& instanceId, juce::int64 nowMs)
    {
        auto* request = new juce::DynamicObject();
        const juce::var json (request);
        request->setProperty ("format", "varnik-mcp-request");
        request->setProperty ("version", 1);
        request->setProperty ("requestId", name);
        request->setProperty ("instanceId", instanceId);
        request->setProperty ("operation", "get_transaction_status");
        request->setProperty ("createdAtMs", nowMs);
        request->setProperty ("expiresAtMs", nowMs + 600000);
        return juce::JSON::toString (json).toStdString();
    }

    struct Scene
    {
        Scene()
        {
            root.createDirectory();
            baseline = savedState (processor);
            baselineProject = projectText (processor);
        }

        ~Scene() { root.deleteRecursively(); }

        CadrelleProcessor& processor = FuzzSupport::processor();
        // Every input makes and removes an instance folder in it.
        const juce::File root = FuzzSupport::scratchFolder ("cadrelle-fuzz-mcp");
        juce::MemoryBlock baseline;
        juce::String baselineProject;
        juce::int64 nowMs = startMs;
    };
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static Scene scene;
    auto& processor = scene.processor;
    scene.nowMs = startMs;

    auto config = processor.makeMcpBridgeConfig();
    config.instancesDirectory = scene.root;
    varnik::McpPluginBridge bridge (std::move (config), [] { return scene.nowMs; });
    bridge.start();

    if (bridge.getLastError().isNotEmpty())
        FuzzSupport::broken ("the bridge did not start", bridge.getLastError());

    const auto appliedBefore = processor.portableProjectApplyCount.load();
    auto knownApplies = appliedBefore;
    auto knownProject = scene.baselineProject;
    bool openedTransaction = false;

    for (auto& request : splitRequests ({ reinterpret_cast<const char*> (data), size }))
    {
        scene.nowMs += request.advanceMs;
        tick (bridge, scene.nowMs);

        replaceAll (request.body, "@instance@", bridge.getInstanceId());
        replaceAll (request.body, "@now@", juce::String (scene.nowMs));
        replaceAll (request.body, "@later@", juce::String (scene.nowMs + 600000));

        // Only an applied project changes it, so it is read again only after one.
        if (const auto applies = processor.portableProjectApplyCount.load(); applies != knownApplies)
        {
            knownProject = projectText (processor);
            knownApplies = applies;
        }

        const auto response = answer (bridge, request.name, request.body);
        const auto ok = (bool) response["ok"];
        openedTransaction = openedTransaction || (ok && response["operation"] == juce::var ("prepare_set"));

        if (! ok && processor.portableProjectApplyCount.load() != knownApplies && projectText (processor) != knownProject)
            FuzzSupport::broken ("a refused request changed the project",
                                 request.name + ": " + response["errorCode"].toString() + " " + response["errorMessage"].toString());
    }

    // Whatever the requests left open, its lease ends it: the project a transaction started from
    // is one this processor exported, so putting it back cannot keep failing.
    if (openedTransaction)
    {
        for (int lease = 0; lease < 2; ++lease)
            tick (bridge, scene.nowMs += varnik::McpPluginBridge::transactionLeaseMs);

        // A name no input can use, so no earlier answer is replayed from the cache.
        const auto statusName = "status-" + bridge.getInstanceId();
        const auto status = answer (bridge, statusName, statusRequest (statusName, bridge.getInstanceId(), scene.nowMs));

        if (status["payload"]["phase"] != juce::var ("IDLE"))
            FuzzSupport::broken ("a transaction outlived its lease", status["payload"]["lastRecoveryError"].toString());
    }

    // Every change the bridge makes is an applied project; most inputs apply none, and the
    // starting state is known to restore.
    if (processor.portableProjectApplyCount.load() == appliedBefore)
        return 0;

    const auto saved = savedState (processor);
    processor.setStateInformation (saved.getData(), (int) saved.getSize());

    if (savedState (processor) != saved)
        FuzzSupport::broken ("the state after the requests does not restore", projectText (processor));

    processor.setStateInformation (scene.baseline.getData(), (int) scene.baseline.getSize());

    FuzzSupport::waitForCompile (processor);

    return 0;
}
