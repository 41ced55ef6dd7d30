/*
 * Exercises the file exchange between a client and the bridge: a request is dropped as a JSON file
 * into one folder, timerCallback works through that folder, and an answer of the same name appears
 * in another. The tests watch what is left in both folders, the answer text and the number of
 * applies to show that each request is settled once, also when it is malformed, repeated, too
 * large or cannot be answered yet. Time comes from the fake instance's clock, so expiry and tick
 * budgets are exact. Nothing happens between a drop and the next tick.
 */
#include "McpBridgeTestSupport.h"

#include <sys/stat.h>

#include <limits>

using namespace McpBridgeTestSupport;
using varnik::McpPluginBridge;

namespace
{
    class McpRequests : public ::testing::Test
    {
    protected:
        using Fields = McpFileClient::Fields;

        McpRequests()
        {
            // Records the order in which projects are validated. Member initialisers run before
            // this body, so the bridge already exists here and has to reach the callback through
            // the instance when it validates.
            instance.validate = [this] (const juce::var& project)
            {
                validated.add (project["name"].toString());
                return juce::Result::ok();
            };
        }

        juce::File requests() const { return client.requests(); }
        juce::File responses() const { return client.responses(); }

        juce::StringArray responseNames() const { return jsonFileNames (responses()); }

        // Starts from a valid get_json request and applies the fields last, so a case spoils just
        // what it names and can even replace the id given here.
        juce::String requestText (const juce::String& id, Fields fields)
        {
            auto request = client.makeRequest ("get_json");
            request.getDynamicObject()->setProperty ("requestId", id);

            for (const auto& [key, value] : fields)
            {
                // Undefined stands for a missing key. A void var would be written as null, which
                // is a different case from the key not being there.
                if (value.isUndefined())
                    request.getDynamicObject()->removeProperty (key);
                else
                    request.getDynamicObject()->setProperty (key, value);
            }

            return juce::JSON::toString (request);
        }

        FakeInstance instance;
        juce::StringArray validated;
        // The order of these members matters: the bridge is built on instance, and the client
        // needs the bridge's folder. The client's clock is the instance's, so request timestamps
        // match what the bridge takes as now.
        std::unique_ptr<McpPluginBridge> bridge = instance.makeBridge();
        McpFileClient client { bridge->getInstanceFolder(), [this] { return instance.nowMs; } };
    };

    juce::var projectNamed (const juce::String& name)
    {
        return parse (R"({"activeSectionIndex": 0, "name": ")" + name + "\"}");
    }
}

TEST_F (McpRequests, FilesAreAnsweredInNameOrderAtMost32PerTick)
{
    // Dropped out of order on purpose. Each project carries its file's name, so the validated list
    // shows the order of processing.
    for (const auto* name : { "b", "A", "a" })
    {
        auto request = client.makeRequest ("validate_json", { { "project", projectNamed (name) } });
        request.getDynamicObject()->setProperty ("requestId", name);
        client.drop (name, juce::JSON::toString (request));
    }

    // Two digits keep name order equal to number order, as "x10" would otherwise come before "x2".
    // With the three above there are 40 files: 32 go in the first tick and 8 wait for the second.
    for (int i = 0; i < 37; ++i)
        client.drop ("x" + juce::String (i).paddedLeft ('0', 2), requestText ("x" + juce::String (i).paddedLeft ('0', 2), {}));

    bridge->timerCallback();
    EXPECT_EQ (validated, juce::StringArray ({ "A", "a", "b" }));
    EXPECT_EQ (responseNames().size(), 32);
    EXPECT_EQ (requests().getNumberOfChildFiles (juce::File::findFiles, "*.json"), 8);

    bridge->timerCallback();
    EXPECT_EQ (responseNames().size(), 40);
    // Counts files of every kind, not just *.json, so a leftover working file would show as well.
    EXPECT_EQ (requests().getNumberOfChildFiles (juce::File::findFiles, "*"), 0);
}

TEST_F (McpRequests, EveryBadRequestGetsOneAnswerWithItsCode)
{
    struct Case
    {
        const char* file;
        juce::String text;
        const char* operation; // as the answer reports it
        const char* outcome;
    };

    const auto now = instance.nowMs;
    const auto undefined = juce::var::undefined();

    // The checks run in a fixed order, and the operation column shows how far a request got: it is
    // empty until format, version, id and instance have passed, and then repeats the operation
    // even if unsupported. Version 1.0 is refused although it equals 1. A creation time 4000 ms
    // ahead is accepted and 6000 is not, while an expiry equal to now counts as expired. The last
    // request is over the limit through its key alone, so its operation stays unknown.
    const Case cases[] = {
        { "b01", "", "", "INVALID_REQUEST: Request file is empty" },
        { "b02", "not json at all", "", "INVALID_REQUEST: Request is not a JSON object" },
        { "b03", "[1, 2]", "", "INVALID_REQUEST: Request is not a JSON object" },
        { "b04", requestText ("b04", { { "format", "varnik-mcp-reply" } }), "", "UNSUPPORTED_FORMAT: Unsupported MCP request format" },
        { "b05", requestText ("b05", { { "version", 1.0 } }), "", "UNSUPPORTED_VERSION: Unsupported MCP request version" },
        { "b06", requestText ("b06", { { "requestId", undefined } }), "", "INVALID_REQUEST: Request ID is invalid" },
        { "b07", requestText ("b07", { { "requestId", "other" } }), "", "INVALID_REQUEST: Request filename must match requestId" },
        { "b08", requestText ("b08", { { "instanceId", juce::Uuid().toDashedString() } }), "", "WRONG_INSTANCE: Request targets a different plugin instance" },
        { "b09", requestText ("b09", { { "operation", "explode" } }), "explode", "UNSUPPORTED_OPERATION: Unsupported MCP operation" },
        { "b10", requestText ("b10", { { "operation", "" } }), "", "UNSUPPORTED_OPERATION: Unsupported MCP operation" },
        { "b11", requestText ("b11", { { "createdAtMs", 0 } }), "get_json", "INVALID_REQUEST: Request timestamps are invalid" },
        { "b12", requestText ("b12", { { "expiresAtMs", now - 600000 }, { "createdAtMs", now - 1 } }), "get_json", "INVALID_REQUEST: Request timestamps are invalid" },
        { "b13", requestText ("b13", { { "createdAtMs", "1" } }), "get_json", "INVALID_REQUEST: Request timestamps are invalid" },
        { "b14", requestText ("b14", { { "createdAtMs", now + 6000 } }), "get_json", "INVALID_REQUEST: Request creation time is in the future" },
        { "b15", requestText ("b15", { { "createdAtMs", now + 4000 } }), "get_json", "ok" },
        { "b16", requestText ("b16", { { "createdAtMs", now - 2000 }, { "expiresAtMs", now } }), "get_json", "REQUEST_EXPIRED: Request has expired" },
        { "b17", requestText ("b17", { { "expectedRevision", 0 } }), "get_json", "INVALID_REQUEST: expectedRevision is invalid" },
        { "b18", requestText ("b18", { { "expectedRevision", 1.5 } }), "get_json", "INVALID_REQUEST: expectedRevision is invalid" },
        { "b19", requestText ("b19", { { "payload", "x" } }), "get_json", "INVALID_REQUEST: payload must be a JSON object" },
        { "b20", requestText ("b20", { { "transactionId", ".hidden" } }), "get_json", "INVALID_REQUEST: transactionId is invalid" },
        { "b21", requestText ("b21", { { "changeId", 7 } }), "get_json", "INVALID_REQUEST: changeId is invalid" },
        { "b22", requestText ("b22", { { "operation", "validate_json" }, { "project", "{}" } }), "validate_json", "INVALID_REQUEST: This operation requires a project object" },
        { "b23", requestText ("b23", { { "operation", "set_json" }, { "project", projectNamed ("x") }, { "changeId", "c1" } }), "set_json", "INVALID_REQUEST: This operation requires expectedRevision" },
        { "b24", requestText ("b24", { { "operation", "commit" } }), "commit", "INVALID_REQUEST: This operation requires transactionId" },
        { "b25", requestText ("b25", { { "operation", "set_json" }, { "project", projectNamed ("x") }, { "expectedRevision", 1 } }), "set_json", "INVALID_REQUEST: This operation requires changeId" },
        { "b26", requestText ("b26", { { "operation", "korvu_list_output_profiles" } }), "korvu_list_output_profiles", "INVALID_REQUEST: This operation requires a payload object" },
        { "b27", requestText ("b27", { { "operation", "korvu_delete_output_profile" }, { "payload", parse ("{}") } }), "korvu_delete_output_profile",
          "UNSUPPORTED_OPERATION: Product resource operations are not supported by this plugin" },
        { "b28", juce::String ("{\"format\": \"varnik-mcp-request\", \"") + juce::String::repeatedString ("x", 4 * 1048576) + "\": 1}", "",
          "MESSAGE_TOO_LARGE: Request exceeds the 4 MB limit" },
    };

    // All files are waiting before the first tick, so one bad request must not stop the ones
    // behind it from being answered.
    for (const auto& testCase : cases)
        client.drop (testCase.file, testCase.text);

    // Bytes that are not UTF-8 read as no JSON at all.
    const auto notUtf8 = requests().getChildFile ("b29.json");
    const char notUtf8Bytes[] = "{\"format\": \"\xff\xfe\"}";
    // The size leaves out the zero that ends the literal, so the two bytes that are not UTF-8 are
    // the only thing wrong with the text.
    ASSERT_TRUE (notUtf8.replaceWithData (notUtf8Bytes, sizeof (notUtf8Bytes) - 1));

    // An unsafe name is answered under a fresh id, never under anything made of the name.
    for (const auto* name : { "my request", ".hidden" })
        client.drop (name, requestText (name, {}));

    // The 31 files fit into one tick of 32. The second tick shows that nothing is answered again:
    // another answer to an unsafe name would get another fresh id and break the count of two
    // below.
    bridge->timerCallback();
    bridge->timerCallback();

    for (const auto& testCase : cases)
    {
        const auto response = readJsonFile (responses().getChildFile (juce::String (testCase.file) + ".json"));
        EXPECT_EQ (outcomeOf (response), testCase.outcome) << testCase.file;
        EXPECT_EQ (response["requestId"].toString(), testCase.file) << "filed and labelled under its own name";
        EXPECT_EQ (response["operation"].toString(), testCase.operation) << testCase.file;
        EXPECT_EQ (response["instanceId"].toString(), bridge->getInstanceId());
    }

    EXPECT_EQ (outcomeOf (readJsonFile (responses().getChildFile ("b29.json"))), "INVALID_REQUEST: Request is not a JSON object");
    EXPECT_FALSE (responses().getChildFile ("other.json").exists()) << "the id inside a misnamed file pre-empts nobody";

    // Takes away the names that are known beforehand; what remains must be the fresh ids, one for
    // each unsafe name.
    auto names = responseNames();
    names.removeString ("b29");

    for (const auto& testCase : cases)
        names.removeString (testCase.file);

    ASSERT_EQ (names.size(), 2);

    for (const auto& name : names)
    {
        const auto response = readJsonFile (responses().getChildFile (name + ".json"));
        // Parsing the name as a Uuid and writing it again gives the same text only if it was a
        // well-formed dashed id.
        EXPECT_EQ (juce::Uuid (name).toDashedString(), name);
        EXPECT_EQ (response["requestId"].toString(), name);
        EXPECT_EQ (outcomeOf (response), "INVALID_REQUEST: Request ID is invalid");
    }

    EXPECT_EQ (requests().getNumberOfChildFiles (juce::File::findFiles, "*"), 0);
    // Several cases ask for set_json or commit, so this shows that they were refused before
    // touching the project.
    EXPECT_EQ (instance.applyCalls, 0);
}

TEST_F (McpRequests, ARepeatedRequestIsAnsweredFromMemoryWithoutRunningAgain)
{
    // set_json needs the revision the client believes is current, which it reads from the presence
    // data.
    const auto revision = (juce::int64) client.presence()["revision"];
    const auto request = client.makeRequest ("set_json", { { "project", projectNamed ("new") }, { "expectedRevision", revision }, { "changeId", "c1" } });
    // Kept as text so that the later drops repeat the request byte for byte, with the same id and
    // timestamps.
    const auto text = juce::JSON::toString (request);
    const auto id = request["requestId"].toString();

    client.drop (id, text);
    bridge->timerCallback();
    const auto firstText = responses().getChildFile (id + ".json").loadFileAsString();
    EXPECT_EQ (outcomeOf (parse (firstText)), "ok");

    // While the first answer is still there, the repeat is dropped unanswered.
    client.drop (id, text);
    bridge->timerCallback();
    EXPECT_FALSE (requests().getChildFile (id + ".json").exists());
    EXPECT_EQ (responses().getChildFile (id + ".json").loadFileAsString(), firstText);

    // Once collected, the repeat gets the same answer byte for byte, and the change is not made twice.
    instance.setProperty ("name", "edited by the user");
    ASSERT_TRUE (responses().getChildFile (id + ".json").deleteFile());
    client.drop (id, text);
    bridge->timerCallback();
    EXPECT_EQ (responses().getChildFile (id + ".json").loadFileAsString(), firstText);
    EXPECT_EQ (instance.applyCalls, 1);
    EXPECT_EQ (instance.project["name"].toString(), "edited by the user");
}

TEST_F (McpRequests, AnAnswerThatCannotBeWrittenIsRetriedWithoutRunningTheOperationAgain)
{
    const auto revision = (juce::int64) client.presence()["revision"];
    const auto request = client.makeRequest ("set_json", { { "project", projectNamed ("new") }, { "expectedRevision", revision }, { "changeId", "c1" } });
    const auto id = request["requestId"].toString();
    const auto blocker = responses().getChildFile (id + ".json");
    // A link where the answer belongs makes the bridge refuse to write there, which gives a write
    // failure that the test can later remove.
    ASSERT_TRUE (instance.root.createSymbolicLink (blocker, false));

    client.drop (id, juce::JSON::toString (request));
    bridge->timerCallback();
    EXPECT_EQ (bridge->getLastError(), "MCP output path cannot be a symbolic link: " + blocker.getFullPathName());
    // The request file stays until its answer has been written; that is what makes the next tick
    // try again.
    EXPECT_TRUE (requests().getChildFile (id + ".json").existsAsFile());

    ASSERT_TRUE (blocker.deleteFile());
    bridge->timerCallback();
    EXPECT_EQ (outcomeOf (readJsonFile (blocker)), "ok");
    EXPECT_EQ (bridge->getLastError(), "");
    // The operation had already succeeded in the first tick, so the retry writes the answer kept
    // from then. Running it again would count a second apply.
    EXPECT_EQ (instance.applyCalls, 1);
}

TEST_F (McpRequests, LinksAndPipesAreAnsweredWithoutBeingRead)
{
    // Lies beside the instance's root, not in it, and holds a valid request with the matching id.
    // Had the link been followed, the answer would be "ok".
    const auto target = instance.root.getSiblingFile (instance.root.getFileName() + "-secret.json");
    ASSERT_TRUE (target.replaceWithText (requestText ("l1", {})));
    ASSERT_TRUE (target.createSymbolicLink (requests().getChildFile ("l1.json"), false));
    // Opening a pipe for reading normally blocks until someone writes to it, and nobody does here,
    // so a bridge that simply opened it would hang the tick and the test.
    ASSERT_EQ (::mkfifo (requests().getChildFile ("p1.json").getFullPathName().toRawUTF8(), 0600), 0);

    bridge->timerCallback();

    EXPECT_EQ (outcomeOf (readJsonFile (responses().getChildFile ("l1.json"))), "INVALID_REQUEST: Request files cannot be symbolic links");
    EXPECT_EQ (outcomeOf (readJsonFile (responses().getChildFile ("p1.json"))), "INVALID_REQUEST: Request file is empty");
    EXPECT_FALSE (requests().getChildFile ("l1.json").exists());
    EXPECT_TRUE (target.existsAsFile()) << "only the link goes";
    // The file is outside the instance's root, so the test removes it itself.
    target.deleteFile();
}

TEST_F (McpRequests, ProductResourcesAreServedByTheirCallback)
{
    // A null failure means success, while an empty one means failure without a message; the two
    // must not be merged.
    struct Case
    {
        const char* what;
        juce::var payload;
        const char* errorCode;
        const char* failure; // nullptr: success
        bool contentChanged;
        const char* outcome;
        const char* changeId;
    };

    // An error code with a space in it is replaced by the general one but its message is kept, and
    // an empty message gets a standard text. Every request carries changeId c9, yet only the last
    // row's answer repeats it.
    const Case cases[] = {
        { "served", parse (R"({"profiles": []})"), "", nullptr, true, "ok", "" },
        { "refused with a code", {}, "PROFILE_MISSING", "No such profile", false, "PROFILE_MISSING: No such profile", "" },
        { "refused with an unsafe code", parse ("{}"), "bad code", "No such profile", false, "PRODUCT_RESOURCE_FAILED: No such profile", "" },
        { "refused silently", {}, "", "", false, "PRODUCT_RESOURCE_FAILED: Product resource operation failed", "" },
        { "answered with no object", "profiles", "", nullptr, false,
          "INVALID_PRODUCT_RESOURCE_RESPONSE: Product resource response payload must be a JSON object", "c9" },
    };

    // The callback is installed once, before the loop, and reads the case through this pointer, so
    // it has to be set before each send.
    const Case* current = nullptr;
    juce::String seenOperation, seenPayload;
    auto config = instance.makeConfig();
    config.productResource = [&] (const juce::String& operation, const juce::var& payload, McpPluginBridge::ProductResourceResult& result)
    {
        seenOperation = operation;
        seenPayload = oneLine (payload);
        result.payload = current->payload;
        result.errorCode = current->errorCode;
        result.contentChanged = current->contentChanged;
        return current->failure == nullptr ? juce::Result::ok() : juce::Result::fail (current->failure);
    };
    bridge = instance.makeBridge (std::move (config));
    // The fixture's client was given the folder of the bridge just replaced, so the new bridge
    // gets a client of its own.
    McpFileClient resourceClient (bridge->getInstanceFolder(), [this] { return instance.nowMs; });

    for (const auto& testCase : cases)
    {
        current = &testCase;
        const auto response = resourceClient.send ("korvu_get_output_profile", { { "payload", parse (R"({"id": "p1"})") }, { "changeId", "c9" } });

        EXPECT_EQ (outcomeOf (response), testCase.outcome) << testCase.what;
        EXPECT_EQ ((bool) response["contentChanged"], testCase.contentChanged) << testCase.what;
        EXPECT_EQ (response["changeId"].toString(), testCase.changeId) << testCase.what;
        // Holds for failures too: an answer about a product resource has an object as payload even
        // where the callback supplied none, and does not carry the project.
        EXPECT_TRUE (response["project"].isVoid());
        EXPECT_TRUE (response["payload"].isObject());
        EXPECT_EQ (seenOperation, "korvu_get_output_profile");
        EXPECT_EQ (seenPayload, R"({"id": "p1"})");
    }
}

TEST_F (McpRequests, AnAnswerTooLargeToWriteIsReplacedByTheReason)
{
    // Deeper in the answer every line of a project is indented further, so two projects inside
    // the 4 MB limit come to more than 8 MB there.
    const auto bigProject = [] (int value)
    {
        juce::Array<juce::var> values;
        // JSON text puts each of the 450000 values on its own line. To stay within 4190208 bytes a
        // line may average about 9 bytes, and two projects pass 8 MB once the deeper indent takes
        // the average above that.
        values.insertMultiple (0, value, 450000);
        auto project = parse (R"({"activeSectionIndex": 0})");
        project.getDynamicObject()->setProperty ("values", values);
        return project;
    };

    instance.project = bigProject (1);
    ASSERT_TRUE (bridge->refreshCurrentSnapshot().wasOk());
    const auto revision = bridge->getCurrentSnapshot().revision;

    // Prepares without committing, so the transaction stays open for the status request below. The
    // values differ from the current project's, so this is a real change.
    EXPECT_EQ (outcomeOf (client.send ("prepare_set", { { "project", bigProject (2) }, { "expectedRevision", revision },
                                                        { "transactionId", "t1" }, { "changeId", "c1" } })),
               "ok");

    const auto status = client.send ("get_transaction_status");
    // The short error takes the place of the answer and is written normally, so the request counts
    // as settled: it is removed, not retried, and no last error remains.
    EXPECT_EQ (outcomeOf (status), "MESSAGE_TOO_LARGE: MCP JSON output exceeds the 8 MB limit");
    EXPECT_EQ (bridge->getLastError(), "");
    EXPECT_EQ (requests().getNumberOfChildFiles (juce::File::findFiles, "*"), 0);
}

namespace
{
    /** A bridge on a fake instance whose every export takes 3 ms of the test's clock, so a
        get_json (two refreshes) takes 6. */
    struct SlowExports
    {
        explicit SlowExports (juce::int64 budgetMs)
        {
            auto config = instance.makeConfig();
            // The capture copies the original export before the assignment replaces it; calling
            // config.exportJson from inside would not reach it. The callback also holds this, so
            // the object must stay where it was built.
            config.exportJson = [this, exportFresh = config.exportJson]
            {
                instance.nowMs += 3;
                return exportFresh();
            };
            bridge = instance.makeBridge (std::move (config));
            bridge->tickBudgetMs = budgetMs;
        }

        juce::File requests() const { return bridge->getInstanceFolder().getChildFile ("requests"); }
        juce::File responses() const { return bridge->getInstanceFolder().getChildFile ("responses"); }

        juce::StringArray waitingNames() const { return jsonFileNames (requests()); }

        /** The response's text with this bridge's instance id taken out, for comparing bridges. */
        juce::String answerTo (const juce::String& name) const
        {
            return responses().getChildFile (name + ".json").loadFileAsString().replace (bridge->getInstanceId(), "instance");
        }

        // Declared before bridge so that the bridge is destroyed first, while the instance its
        // callbacks use still exists.
        FakeInstance instance;
        std::unique_ptr<McpPluginBridge> bridge;
    };
}

TEST (McpRequestBurst, AHundredRequestsAreAnsweredOnceInOrderOverTicksThatKeepTheirBudget)
{
    // Two bridges get the same burst; the unlimited one supplies the answers that the budgeted one
    // is compared with.
    SlowExports budgeted (8), unlimited (std::numeric_limits<juce::int64>::max());
    McpFileClient client { budgeted.bridge->getInstanceFolder(), [&] { return budgeted.instance.nowMs; } };
    juce::StringArray names;

    for (int i = 0; i < 100; ++i)
    {
        auto request = client.makeRequest ("get_json");
        const auto name = "q" + juce::String (i).paddedLeft ('0', 3);
        request.getDynamicObject()->setProperty ("requestId", name);
        // Overwritten below with each bridge's own id. All else, timestamps included, is the same
        // in both copies, or their answers could not be compared.
        request.getDynamicObject()->setProperty ("instanceId", "placeholder");
        names.add (name);

        for (auto* setup : { &budgeted, &unlimited })
        {
            auto own = request.clone();
            own.getDynamicObject()->setProperty ("instanceId", setup->bridge->getInstanceId());
            // Only drop is called on this client, so it is given no clock.
            McpFileClient (setup->bridge->getInstanceFolder(), {}).drop (name, juce::JSON::toString (own));
        }
    }

    int answered = 0, ticks = 0;

    // The cap of 200 ticks ends the loop if a bridge stops making progress.
    while (answered < names.size() && ticks < 200)
    {
        const auto tickStart = budgeted.instance.nowMs;
        budgeted.bridge->timerCallback();
        ++ticks;

        const auto waiting = budgeted.waitingNames();
        // What is no longer waiting, less what was already answered: with 96 waiting and 2
        // answered before, 100 - 96 - 2 = 2 in this tick.
        const auto answeredThisTick = names.size() - waiting.size() - answered;
        answered += answeredThisTick;

        // A request is begun only while the tick is within its budget, and one is always answered.
        EXPECT_GE (answeredThisTick, 1) << "tick " << ticks;
        // The last request of a tick can begin at 8 ms at the latest and takes 6, so a tick may
        // overrun its budget to 14 but no further.
        EXPECT_LE (budgeted.instance.nowMs - tickStart, 8 + 6) << "tick " << ticks;
        // The files left must be exactly the tail of the name list. A request taken out of turn
        // would leave a gap even if the count were right.
        EXPECT_EQ (waiting, juce::StringArray (names.begin() + answered, names.size() - answered)) << "answered in name order, tick " << ticks;
    }

    EXPECT_EQ (answered, 100);
    // 100 requests of 6 ms need 600 ms and a tick has room for 14 at most, so at least 43 ticks
    // are due.
    EXPECT_GT (ticks, 30) << "a burst is spread over ticks";

    // Without a time budget the limit of 32 files still holds: three ticks settle 96 and the
    // fourth the last 4.
    unlimited.bridge->timerCallback();
    unlimited.bridge->timerCallback();
    unlimited.bridge->timerCallback();
    unlimited.bridge->timerCallback();
    EXPECT_TRUE (unlimited.waitingNames().isEmpty());

    // Spreading the work over ticks must not change a byte of an answer apart from the instance
    // id.
    for (const auto& name : names)
        EXPECT_EQ (budgeted.answerTo (name), unlimited.answerTo (name)) << name;
}

TEST_F (McpRequests, TheResponseCacheKeepsItsByteBoundNewestFirstAndAnEvictedAnswerIsAsCollected)
{
    // The name serves as request id, project name and, after a "c", as change id. Returns the
    // exact text so that a test can drop the same request again later.
    const auto sendSet = [this] (const juce::String& name, juce::int64 revision)
    {
        auto request = client.makeRequest ("set_json", { { "project", projectNamed (name) }, { "expectedRevision", revision }, { "changeId", "c" + name } });
        request.getDynamicObject()->setProperty ("requestId", name);
        const auto text = juce::JSON::toString (request);
        client.drop (name, text);
        bridge->timerCallback();
        return text;
    };

    // Revisions start at 1 and each applied set_json raises them by one, so the three calls expect
    // 1, 2 and 3.
    const auto first = sendSet ("s1", 1);
    const auto firstAnswer = responses().getChildFile ("s1.json").loadFileAsString();
    ASSERT_EQ (outcomeOf (parse (firstAnswer)), "ok");

    // Room for about two answers: the third pushes out the first.
    bridge->responseCacheByteLimit = (juce::int64) firstAnswer.getNumBytesAsUTF8() * 5 / 2;
    sendSet ("s2", 2);
    const auto third = sendSet ("s3", 3);
    const auto thirdAnswer = responses().getChildFile ("s3.json").loadFileAsString();
    EXPECT_EQ (instance.applyCalls, 3);

    // While an answer file is still there a repeat is dropped unanswered, so the files must go
    // before the cache can be seen at work.
    for (const auto* collected : { "s1", "s2", "s3" })
        ASSERT_TRUE (responses().getChildFile (juce::String (collected) + ".json").deleteFile());

    // The newest is answered from memory, byte for byte.
    client.drop ("s3", third);
    bridge->timerCallback();
    EXPECT_EQ (responses().getChildFile ("s3.json").loadFileAsString(), thirdAnswer);

    // The evicted one runs afresh, as a repeat whose answer was collected long ago: its change
    // id is spent, so nothing is applied twice.
    client.drop ("s1", first);
    bridge->timerCallback();
    EXPECT_EQ (outcomeOf (parse (responses().getChildFile ("s1.json").loadFileAsString())), "DUPLICATE_CHANGE: changeId has already been used");
    EXPECT_EQ (instance.applyCalls, 3);
}
