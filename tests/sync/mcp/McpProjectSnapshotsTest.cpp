/*
 * Drives an McpPluginBridge over a fake plugin instance to pin down how project JSON becomes a
 * canonical snapshot, and how snapshots are numbered, applied, checked and put back. The canonical
 * form tests call a static method and need no instance. The fixture tests edit the instance behind
 * the bridge's back, and the usual order is edit, refresh, then compare with the current snapshot.
 * To apply, a candidate is made first and then applied against the snapshot held as current; the
 * code and message handed back tell which stage failed.
 */
#include "McpBridgeTestSupport.h"

#include <cmath>
#include <limits>

using namespace McpBridgeTestSupport;
using varnik::McpPluginBridge;

namespace
{
    // gtest builds a new fixture object for each test, so revisions and stored projects do not
    // carry over from one test to the next.
    class McpProjectSnapshots : public ::testing::Test
    {
    protected:
        // Passes no served navigation keys, so the view named in the text stays in the candidate.
        // Uses EXPECT because gtest's ASSERT macros need a function returning void; after a
        // failure the caller still gets whatever the candidate holds.
        McpPluginBridge::Snapshot candidateOf (const juce::String& json)
        {
            McpPluginBridge::Snapshot candidate;
            juce::String code;
            const auto made = bridge->makeResolvedSnapshot (parse (json), {}, candidate, code);
            EXPECT_TRUE (made.wasOk()) << made.getErrorMessage();
            return candidate;
        }

        FakeInstance instance;
        // Must stay below instance: its initialiser uses instance, and members are destroyed in
        // reverse order, so the bridge goes before what it was built on.
        std::unique_ptr<McpPluginBridge> bridge = instance.makeBridge();
    };

    // Puts a value under one key without going through JSON text, so that values the text could
    // not carry, such as infinity or a binary block, reach the bridge too. The returned var holds
    // the reference that keeps the object alive.
    juce::var objectHolding (const juce::var& value)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("value", value);
        return juce::var (object);
    }
}

TEST (McpCanonicalForm, SortsKeysByCodePointAndWritesWholeNumbersAsIntegers)
{
    struct Case
    {
        juce::var input;
        juce::String expected; // one-line text of the canonical value
    };

    // Code point order puts capitals before "_" and "_" before small letters, so "Z" (5A) precedes
    // "z" (7A), and "_" (5F) precedes "a" (61). Array order is content and stays as it is, while
    // objects inside arrays are sorted too. Negative zero loses its sign, and -2^63 is still
    // written as an integer because it is the lowest int64.
    const Case cases[] = {
        { parse (R"({"b": 1, "a": {"z": [3.0, {"y": 1, "x": 2}], "Z": 0}, "_": null})"),
          R"({"_": null, "a": {"Z": 0, "z": [3, {"x": 2, "y": 1}]}, "b": 1})" },
        { objectHolding (3), R"({"value": 3})" },
        { objectHolding (3.0), R"({"value": 3})" },
        { objectHolding (-0.0), R"({"value": 0})" },
        { objectHolding (1.5), R"({"value": 1.5})" },
        { objectHolding (1e300), R"({"value": 1.0e300})" },
        { objectHolding (-9223372036854775808.0), R"({"value": -9223372036854775808})" },
        { objectHolding (juce::Array<juce::var> { 2.0, "x", true, juce::var() }), R"({"value": [2, "x", true, null]})" },
    };

    for (const auto& testCase : cases)
    {
        juce::var canonical;
        ASSERT_TRUE (McpPluginBridge::canonicaliseJson (testCase.input, canonical).wasOk());
        EXPECT_EQ (oneLine (canonical), testCase.expected) << oneLine (testCase.input);
    }

    // The text above cannot show which type a number has, so the types are checked here. 1e300 is
    // whole, yet stays a double because it does not fit int64; 2^63 is one more than the largest
    // int64, 9223372036854775807.
    juce::var canonical;
    ASSERT_TRUE (McpPluginBridge::canonicaliseJson (objectHolding (3.0), canonical).wasOk());
    EXPECT_TRUE (canonical["value"].isInt64());
    ASSERT_TRUE (McpPluginBridge::canonicaliseJson (objectHolding (1e300), canonical).wasOk());
    EXPECT_TRUE (canonical["value"].isDouble());
    ASSERT_TRUE (McpPluginBridge::canonicaliseJson (objectHolding (9223372036854775808.0), canonical).wasOk());
    EXPECT_TRUE (canonical["value"].isDouble()) << "2^63 lies outside int64";
}

TEST (McpCanonicalForm, RefusesWhatIsNotJson)
{
    // An object that is reference counted but is no DynamicObject, so a var can hold it although
    // it has no properties to write out.
    struct Opaque : juce::ReferenceCountedObject {};
    juce::MemoryBlock bytes (4);

    // Each value sits inside an object, and one NaN a level deeper in an array, so a check of the
    // outermost value alone would not pass.
    const std::pair<juce::var, const char*> cases[] = {
        { objectHolding (juce::var::undefined()), "Project contains a non-JSON value" },
        { objectHolding (juce::var (bytes)), "Project contains a non-JSON value" },
        { objectHolding (juce::var (juce::var::NativeFunction ([] (const juce::var::NativeFunctionArgs&) { return juce::var(); }))), "Project contains a non-JSON value" },
        { objectHolding (std::numeric_limits<double>::infinity()), "Project contains a non-finite number" },
        { objectHolding (juce::Array<juce::var> { 1, std::nan ("") }), "Project contains a non-finite number" },
        { objectHolding (juce::var (new Opaque())), "Project contains an unsupported object" },
    };

    for (const auto& [input, message] : cases)
    {
        // The output starts with a marker text: on failure it must be left alone, so a caller
        // cannot pick up a half-built value.
        juce::var canonical ("untouched");
        EXPECT_EQ (McpPluginBridge::canonicaliseJson (input, canonical).getErrorMessage(), message);
        EXPECT_EQ (canonical.toString(), "untouched");
    }
}

TEST_F (McpProjectSnapshots, ContentRevisionIgnoresOnlyTheNavigationKeys)
{
    // Against a, the second text differs in key order and in 3.0 for 3, the third in the view
    // alone, and the fourth in a section name. The view is part of canonicalJson but not of
    // contentRevision, which is why the two fields disagree for the third.
    const auto a = candidateOf (R"({"activeSectionIndex": 0, "sections": [{"name": "A", "bpm": 3}]})");
    const auto reordered = candidateOf (R"({"sections": [{"bpm": 3.0, "name": "A"}], "activeSectionIndex": 0})");
    const auto moved = candidateOf (R"({"activeSectionIndex": 1, "sections": [{"name": "A", "bpm": 3}]})");
    const auto edited = candidateOf (R"({"activeSectionIndex": 0, "sections": [{"name": "B", "bpm": 3}]})");

    EXPECT_EQ (a.canonicalJson, reordered.canonicalJson);
    EXPECT_EQ (a.contentRevision, reordered.contentRevision);
    EXPECT_NE (a.canonicalJson, moved.canonicalJson);
    EXPECT_EQ (a.contentRevision, moved.contentRevision);
    EXPECT_NE (a.contentRevision, edited.contentRevision);
    // 64 lowercase hex digits make 256 bits.
    EXPECT_EQ (a.contentRevision.length(), 64);
    EXPECT_TRUE (a.contentRevision.containsOnly ("0123456789abcdef"));
    // A candidate has no number of its own yet; 0 stays clear of the bridge's current snapshots,
    // which start at 1.
    EXPECT_EQ (a.revision, 0);

    // Only the top level is navigation.
    const auto nested = candidateOf (R"({"activeSectionIndex": 0, "sections": [{"name": "A", "bpm": 3, "activeSectionIndex": 1}]})");
    EXPECT_NE (a.contentRevision, nested.contentRevision);
}

TEST_F (McpProjectSnapshots, RevisionRisesOncePerRefreshThatSeesNewContent)
{
    // The bridge already holds a first snapshot when makeBridge returns, so no refresh is needed
    // to get revision 1.
    EXPECT_EQ (bridge->getCurrentSnapshot().revision, 1);

    ASSERT_TRUE (bridge->refreshCurrentSnapshot().wasOk());
    EXPECT_EQ (bridge->getCurrentSnapshot().revision, 1);

    instance.setProperty ("activeSectionIndex", 3);
    ASSERT_TRUE (bridge->refreshCurrentSnapshot().wasOk());
    EXPECT_EQ (bridge->getCurrentSnapshot().revision, 1) << "navigation alone is no content change";

    // Two edits between refreshes count once: "B" is gone before the bridge exports again, so the
    // revision goes from 1 to 2, not 3.
    instance.setProperty ("sections", parse (R"([{"name": "B"}])"));
    instance.setProperty ("sections", parse (R"([{"name": "C"}])"));
    ASSERT_TRUE (bridge->refreshCurrentSnapshot().wasOk());
    EXPECT_EQ (bridge->getCurrentSnapshot().revision, 2);

    const auto before = bridge->getCurrentSnapshot();
    instance.setProperty ("sections", parse (R"([{"name": "D"}])"));
    // Makes just the next export fail; the refresh at the end of the test succeeds without a
    // reset.
    instance.failingExports = 1;
    EXPECT_EQ (bridge->refreshCurrentSnapshot().getErrorMessage(), "exportJson must return a JSON object");
    EXPECT_EQ (bridge->getCurrentSnapshot().canonicalJson, before.canonicalJson);

    ASSERT_TRUE (bridge->refreshCurrentSnapshot().wasOk());
    EXPECT_EQ (bridge->getCurrentSnapshot().revision, 3) << "a failed refresh uses up no number";
}

TEST_F (McpProjectSnapshots, ProjectTextIsLimitedTo4190208Bytes)
{
    // Find the padding that makes the canonical text exactly as long as the limit allows.
    const auto textOfLength = [] (int padding) { return objectHolding (juce::String::repeatedString ("x", padding)); };
    // Measures the text around an empty string. Each "x" then adds exactly one byte in UTF-8, so
    // with an overhead of 20 bytes, for example, a padding of 4190188 would give 4190208 in total.
    const auto overhead = (int) McpPluginBridge::toJsonText (textOfLength (0)).getNumBytesAsUTF8();
    const auto padding = McpPluginBridge::projectByteLimit - overhead;

    instance.project = textOfLength (padding);
    ASSERT_TRUE (bridge->refreshCurrentSnapshot().wasOk());
    EXPECT_EQ (bridge->getCurrentSnapshot().canonicalJson.getNumBytesAsUTF8(), (size_t) McpPluginBridge::projectByteLimit);

    // One byte past the limit is refused, which together with the pass above fixes the limit as
    // inclusive.
    instance.project = textOfLength (padding + 1);
    EXPECT_EQ (bridge->refreshCurrentSnapshot().getErrorMessage(), "Exported project exceeds the 4 MB limit");

    // The same limit and the object rule hold for a project handed in by a caller, but the wording
    // differs from that for an export, so the source of the trouble can be told apart.
    McpPluginBridge::Snapshot candidate;
    EXPECT_EQ (bridge->makeCandidateSnapshot (instance.project, candidate).getErrorMessage(), "Project exceeds the 4 MB limit");
    EXPECT_EQ (bridge->makeCandidateSnapshot (parse ("[1]"), candidate).getErrorMessage(), "Project must be a JSON object");
}

TEST_F (McpProjectSnapshots, AStaleViewSentBackDoesNotMoveTheUser)
{
    const auto project = [] (int shown, const char* name)
    { return parse (R"({"activeSectionIndex": )" + juce::String (shown) + R"(, "sections": [{"name": ")" + name + "\"}]}"); };

    // Follows the order an incoming project needs: refresh first so that the current snapshot has
    // the user's latest view, then pick the navigation keys that merely echo a served view, then
    // resolve and apply. An ASSERT in here leaves only the lambda, so the comparison after each
    // call still runs.
    const auto applyIncoming = [&] (const juce::var& incoming)
    {
        McpPluginBridge::Snapshot candidate, applied;
        juce::String code, message;
        ASSERT_TRUE (bridge->refreshCurrentSnapshot().wasOk());
        ASSERT_TRUE (bridge->makeResolvedSnapshot (incoming, bridge->selectServedNavigationKeys (incoming), candidate, code).wasOk());
        ASSERT_TRUE (bridge->applySnapshot (candidate, bridge->getCurrentSnapshot(), applied, code, message).wasOk()) << message;
    };

    instance.project = project (2, "A");
    ASSERT_TRUE (bridge->refreshCurrentSnapshot().wasOk()); // the client reads while 2 is shown
    instance.setProperty ("activeSectionIndex", 4);         // the user moves on

    // The incoming 2 equals a view the bridge has served, so it is taken as an echo: the new name
    // is applied and the user's 4 stays.
    applyIncoming (project (2, "edited"));
    EXPECT_EQ (oneLine (instance.project), oneLine (project (4, "edited")));

    applyIncoming (project (5, "edited again"));
    EXPECT_EQ (oneLine (instance.project), oneLine (project (5, "edited again"))) << "5 was never shown, so it is a real move";
}

TEST_F (McpProjectSnapshots, ApplyIsVerifiedAndRolledBackOnEveryFailure)
{
    // A var shares its object when copied, so only a clone stays the same while the instance's
    // project is edited or replaced.
    const auto original = instance.project.clone();
    const auto wanted = parse (R"({"activeSectionIndex": 0, "sections": [{"name": "Wanted"}]})");
    const auto garbled = parse (R"({"activeSectionIndex": 0, "sections": [{"name": "Garbled"}]})");

    // What each apply call does, by call number: store the project, store something else, or fail.
    enum Step { store, storeGarbled, failUntouched, failGarbled };

    // failingExportsAfterApply counts the exports that fail from the first apply on: 1 spoils the
    // check of the applied project, 2 also the check after the rollback. originalInPlace is what
    // the instance really holds at the end, whatever the code says.
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        juce::String applyMessage;
        int failingExportsAfterApply;
        const char* code;
        const char* message;
        bool originalInPlace;
    };

    // The second step, where there is one, is the rollback. An empty failure text is replaced by a
    // standard one, and a failed rollback changes the code to ROLLBACK_FAILED whatever went wrong
    // before it.
    const Case cases[] = {
        { "refused, untouched", { failUntouched }, "Section 1 is invalid.", 0, "APPLY_FAILED", "Section 1 is invalid.", true },
        { "refused silently", { failUntouched }, "", 0, "APPLY_FAILED", "Could not apply project", true },
        { "half-applied, restored", { failGarbled, store }, "Disk full", 0, "APPLY_FAILED", "Disk full", true },
        { "half-applied, stuck", { failGarbled, failGarbled }, "Disk full", 0, "ROLLBACK_FAILED",
          "Apply failed and the previous project could not be restored: Disk full", false },
        { "half-applied silently, stuck", { failGarbled, failGarbled }, "", 0, "ROLLBACK_FAILED",
          "Apply failed and the previous project could not be restored: Unknown apply error", false },
        { "unreadable, restored", { store, store }, "", 1, "EXPORT_FAILED", "exportJson must return a JSON object", true },
        // The old project went back in, but nothing could confirm it.
        { "unreadable, stuck", { store, store }, "", 2, "ROLLBACK_FAILED", "Project applied, but its state could not be verified or restored", true },
        { "different, restored", { storeGarbled, store }, "", 0, "APPLY_MISMATCH", "Applied project differs from the validated candidate", true },
        { "different, stuck", { storeGarbled, failUntouched }, "", 0, "ROLLBACK_FAILED",
          "Applied project differed from the candidate and rollback failed", false },
    };

    for (const auto& testCase : cases)
    {
        // The round before may have left the garbled project in place, so the instance and the
        // bridge's snapshot are both reset before previous is taken.
        instance.project = original.clone();
        ASSERT_TRUE (bridge->refreshCurrentSnapshot().wasOk());
        const auto previous = bridge->getCurrentSnapshot();
        McpPluginBridge::Snapshot candidate;
        ASSERT_TRUE (bridge->makeCandidateSnapshot (wanted, candidate).wasOk());

        size_t call = 0;
        instance.apply = [&] (const juce::var& incoming)
        {
            // The last step repeats if there are more calls than steps: with one step, the second
            // call gives jmin (1, 0) = 0. The increment has happened by the time of the call == 1
            // test below, so that test means the first apply.
            const auto step = testCase.steps[juce::jmin (call++, testCase.steps.size() - 1)];
            instance.project = (step == store ? incoming : step == storeGarbled || step == failGarbled ? garbled : instance.project).clone();

            if (call == 1)
                instance.failingExports = testCase.failingExportsAfterApply;

            return step == failUntouched || step == failGarbled ? juce::Result::fail (testCase.applyMessage) : juce::Result::ok();
        };

        McpPluginBridge::Snapshot out;
        juce::String code, message;
        const auto result = bridge->applySnapshot (candidate, previous, out, code, message);

        EXPECT_EQ (code, testCase.code) << testCase.what;
        EXPECT_EQ (message, testCase.message) << testCase.what;
        EXPECT_EQ (result.getErrorMessage(), message) << testCase.what;
        EXPECT_EQ (oneLine (instance.project) == oneLine (original), testCase.originalInPlace) << testCase.what;
        // Clears failures that were not used up, which would otherwise hit the next round's
        // refresh.
        instance.failingExports = 0;
    }

    // The callback refers to variables of the loop that no longer exist, so it has to go before
    // the next apply. With no callback set, the instance stores the project itself.
    instance.apply = nullptr;
    instance.project = original.clone();
    ASSERT_TRUE (bridge->refreshCurrentSnapshot().wasOk());
    const auto previous = bridge->getCurrentSnapshot();
    McpPluginBridge::Snapshot candidate, out;
    juce::String code, message;
    ASSERT_TRUE (bridge->makeCandidateSnapshot (wanted, candidate).wasOk());
    ASSERT_TRUE (bridge->applySnapshot (candidate, previous, out, code, message).wasOk());
    // On success the caller gets the snapshot that is now current, with the candidate's content
    // and a new, higher revision.
    EXPECT_EQ (out.contentRevision, candidate.contentRevision);
    EXPECT_EQ (out.revision, bridge->getCurrentSnapshot().revision);
    EXPECT_GT (out.revision, previous.revision);
}

TEST_F (McpProjectSnapshots, RestoreKeepsTheUsersViewAndReportsResolverRefusals)
{
    instance.project = parse (R"({"activeSectionIndex": 0, "sections": [{"name": "Old"}, {"name": "B"}]})");
    ASSERT_TRUE (bridge->refreshCurrentSnapshot().wasOk());
    const auto old = bridge->getCurrentSnapshot();

    // The old snapshot was taken with view 0. The user now looks at 1, so the restore must bring
    // back the section "Old" but leave the view at 1.
    instance.project = parse (R"({"activeSectionIndex": 1, "sections": [{"name": "New"}, {"name": "B"}]})");
    ASSERT_TRUE (bridge->refreshCurrentSnapshot().wasOk());

    McpPluginBridge::Snapshot out;
    juce::String code, message;
    ASSERT_TRUE (bridge->restoreSnapshot (old, out, code, message).wasOk()) << message;
    EXPECT_EQ (oneLine (instance.project), oneLine (parse (R"({"activeSectionIndex": 1, "sections": [{"name": "Old"}, {"name": "B"}]})")));

    // A second bridge on the same instance whose resolver refuses everything: the restore goes
    // through the resolver too, and its message comes back unchanged.
    auto config = instance.makeConfig();
    config.resolveJson = [] (const juce::var&, juce::var&) { return juce::Result::fail ("Section 2 is invalid."); };
    const auto resolving = instance.makeBridge (std::move (config));
    EXPECT_FALSE (resolving->restoreSnapshot (old, out, code, message).wasOk());
    EXPECT_EQ (code, "VALIDATION_FAILED");
    EXPECT_EQ (message, "Section 2 is invalid.");
}

TEST_F (McpProjectSnapshots, ReadOnlyReasonsGiveAnInstanceCode)
{
    // The code is the first word of the reason, if it starts with INSTANCE_ and has only
    // characters allowed in a code; "INSTANCE_LOCKED: the host is rendering" is cut at the colon.
    // The "Ö" does not merely end the word, as that would have given INSTANCE_L; the whole reason
    // falls back to the general code.
    const std::pair<const char*, const char*> cases[] = {
        { "INSTANCE_READ_ONLY_SYNC_FOLLOWER", "INSTANCE_READ_ONLY_SYNC_FOLLOWER" },
        { "INSTANCE_LOCKED: the host is rendering", "INSTANCE_LOCKED" },
        { " INSTANCE_BUSY saving", "INSTANCE_READ_ONLY" }, // a leading space ends the word before it starts
        { "read only while following a leader", "INSTANCE_READ_ONLY" },
        { "instance_locked", "INSTANCE_READ_ONLY" },
        { "LOCKED", "INSTANCE_READ_ONLY" },
        { "INSTANCE_LÖCKED", "INSTANCE_READ_ONLY" },
        { "", "INSTANCE_READ_ONLY" },
    };

    for (const auto& [reason, code] : cases)
        EXPECT_EQ (McpPluginBridge::getReadOnlyErrorCode (juce::CharPointer_UTF8 (reason)), code) << reason;

    // INSTANCE_ has 9 characters, so 119 more make 128, the longest code accepted. At 129 the word
    // is replaced by the general code, not shortened.
    EXPECT_EQ (McpPluginBridge::getReadOnlyErrorCode ("INSTANCE_" + juce::String::repeatedString ("X", 119)), "INSTANCE_" + juce::String::repeatedString ("X", 119));
    EXPECT_EQ (McpPluginBridge::getReadOnlyErrorCode ("INSTANCE_" + juce::String::repeatedString ("X", 120)), "INSTANCE_READ_ONLY");

    juce::String reason;
    EXPECT_TRUE (bridge->ensureWritable (reason));
    instance.writable = false;
    EXPECT_FALSE (bridge->ensureWritable (reason));
    EXPECT_EQ (reason, "INSTANCE_READ_ONLY");
}
