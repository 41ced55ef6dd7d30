/*
 * Drives the MCP transaction commands through a file client against a fake plugin instance and
 * checks both the answers and what happens to the project. The usual path is prepare_set, commit,
 * finalize, with rollback as the way out; the project changes at commit and nowhere earlier.
 * Bridge, client and tests share one fake clock, so leases and retry delays pass by adding
 * milliseconds instead of waiting. Tests imitate a user's edit by assigning the instance's project
 * directly, behind the bridge's back. Outcomes are compared as text, either "ok" or a code
 * followed by its message.
 */
#include "McpBridgeTestSupport.h"

using namespace McpBridgeTestSupport;
using varnik::McpPluginBridge;

namespace
{
    class McpTransactions : public ::testing::Test
    {
    protected:
        // The name goes into the JSON text as it is, so it must hold no quotes or backslashes.
        static juce::var projectNamed (const juce::String& name)
        {
            return parse (R"({"activeSectionIndex": 0, "sections": [{"name": ")" + name + "\"}]})");
        }

        // Reads the instance itself, not an answer, so it shows what was really applied.
        juce::String name() const { return instance.project["sections"][0]["name"].toString(); }

        juce::int64 revision() { return (juce::int64) client.send ("get_json")["revision"]; }

        // Asks for the revision right before sending, so a refusal here is never caused by a stale
        // expectedRevision. The revision conflict test builds its request by hand for that reason.
        juce::var prepare (const juce::String& transactionId, const juce::String& changeId, const juce::var& project)
        {
            return client.send ("prepare_set", { { "transactionId", transactionId }, { "changeId", changeId },
                                                 { "expectedRevision", revision() }, { "project", project } });
        }

        juce::var step (const char* operation, const juce::String& transactionId, const juce::String& changeId = {})
        {
            // With no changeId the property is left out altogether instead of being sent as an
            // empty string.
            if (changeId.isEmpty())
                return client.send (operation, { { "transactionId", transactionId } });

            return client.send (operation, { { "transactionId", transactionId }, { "changeId", changeId } });
        }

        /** Prepares, commits and finalizes a change to the given section name. */
        void finalizeChange (const juce::String& transactionId, const juce::String& newName)
        {
            // A failing ASSERT leaves only this helper, and the calling test carries on. The
            // change id is derived from the transaction id: "t1" gives "c-t1".
            ASSERT_EQ (outcomeOf (prepare (transactionId, "c-" + transactionId, projectNamed (newName))), "ok");
            ASSERT_EQ (outcomeOf (step ("commit", transactionId)), "ok");
            ASSERT_EQ (outcomeOf (step ("finalize", transactionId)), "ok");
        }

        juce::var status() { return client.send ("get_transaction_status")["payload"]; }

        // A fresh id for each call, because a changeId that has been used once can be refused as a
        // duplicate.
        juce::var undo() { return client.send ("undo", { { "expectedRevision", revision() }, { "changeId", juce::Uuid().toString() } }); }

        // Only moves the clock. The tests send a request afterwards to see what the passed time
        // led to.
        void advance (juce::int64 milliseconds) { instance.nowMs += milliseconds; }

        // The order of these three matters: the bridge is made from the instance, and the client
        // needs the bridge's folder. They are destroyed in reverse, so the clock the client reads
        // outlives it.
        FakeInstance instance;
        std::unique_ptr<McpPluginBridge> bridge = instance.makeBridge();
        McpFileClient client { bridge->getInstanceFolder(), [this] { return instance.nowMs; } };
    };
}

TEST_F (McpTransactions, PrepareCommitAndFinalizeChangeTheProjectOnceAtCommit)
{
    const auto start = revision();
    const auto prepared = prepare ("t1", "c1", projectNamed ("Chorus"));

    ASSERT_EQ (outcomeOf (prepared), "ok");
    EXPECT_FALSE ((bool) prepared["contentChanged"]);
    EXPECT_EQ (prepared["changeId"].toString(), "c1");
    EXPECT_EQ (name(), "Verse");

    auto payload = status();
    // Compares the complete list, order included, so a key added to the status payload has to be
    // added here too.
    EXPECT_EQ (keysOf (payload), juce::StringArray ({ "phase", "transactionId", "changeId", "leaseUntilMs", "currentRevision",
                                                      "currentContentRevision", "currentJson", "nextRevision", "nextContentRevision",
                                                      "nextJson", "lastRecoveryTransactionId", "lastRecoveryError" }));
    EXPECT_EQ (payload["phase"].toString(), "PREPARED");
    EXPECT_EQ (payload["transactionId"].toString(), "t1");
    // Exact equality works because the clock stands still during this test; the lease is 30000 ms
    // from the prepare.
    EXPECT_EQ ((juce::int64) payload["leaseUntilMs"], instance.nowMs + 30000);
    EXPECT_EQ ((juce::int64) payload["nextRevision"], start + 1);
    EXPECT_EQ (payload["nextJson"]["sections"][0]["name"].toString(), "Chorus");

    const auto committed = step ("commit", "t1");
    ASSERT_EQ (outcomeOf (committed), "ok");
    EXPECT_TRUE ((bool) committed["contentChanged"]);
    EXPECT_EQ ((juce::int64) committed["revision"], start + 1);
    EXPECT_EQ (committed["contentRevision"].toString(), payload["nextContentRevision"].toString());
    EXPECT_EQ (name(), "Chorus");
    EXPECT_EQ (instance.appliedChangeIds, juce::StringArray ("c1"));
    EXPECT_EQ ((juce::int64) client.presence()["revision"], start + 1);

    // A repeated commit, this time naming its change, gets the first answer again, contentChanged
    // included, although nothing is applied a second time.
    const auto again = step ("commit", "t1", "c1");
    EXPECT_EQ (outcomeOf (again), "ok");
    EXPECT_EQ (oneLine (again["project"]), oneLine (committed["project"]));
    EXPECT_TRUE ((bool) again["contentChanged"]);
    EXPECT_EQ (status()["phase"].toString(), "COMMITTED");

    const auto finalized = step ("finalize", "t1");
    ASSERT_EQ (outcomeOf (finalized), "ok");
    // The content already changed at commit, so finalize itself reports no change.
    EXPECT_FALSE ((bool) finalized["contentChanged"]);
    EXPECT_EQ (status()["phase"].toString(), "IDLE");

    // Repeats of a finalized change answer as before.
    EXPECT_EQ (oneLine (step ("finalize", "t1")["project"]), oneLine (committed["project"]));
    EXPECT_TRUE ((bool) step ("commit", "t1")["contentChanged"]);
    // Three commits and two finalizes have been sent by now, yet the project was applied once. The
    // count is taken before the undo, which changes the project again.
    EXPECT_EQ (instance.applyCalls, 1);

    // One undo step, for the whole transaction.
    EXPECT_EQ (outcomeOf (undo()), "ok");
    EXPECT_EQ (name(), "Verse");
    EXPECT_EQ (outcomeOf (undo()), "NO_UNDO: No MCP change is available to undo");
}

TEST_F (McpTransactions, APreparedTransactionWhoseLeaseRanOutIsClosedAndSaysSo)
{
    ASSERT_EQ (outcomeOf (prepare ("t1", "c1", projectNamed ("Chorus"))), "ok");

    // Exactly the length of the lease, so this also pins the boundary: at 30000 ms the transaction
    // is already over.
    advance (30000);
    const auto payload = status();
    EXPECT_EQ (payload["phase"].toString(), "IDLE");
    EXPECT_EQ (payload["lastRecoveryTransactionId"].toString(), "t1");
    // An empty error next to a transaction id means the recovery worked.
    EXPECT_EQ (payload["lastRecoveryError"].toString(), "");

    EXPECT_EQ (outcomeOf (step ("commit", "t1")), "TRANSACTION_EXPIRED: Transaction has expired");
    EXPECT_EQ (outcomeOf (step ("finalize", "t1")), "TRANSACTION_EXPIRED: Transaction has expired");
    // The change id is new, so the refusal comes from the transaction id alone: expiring uses it
    // up even though nothing was committed.
    EXPECT_EQ (outcomeOf (prepare ("t1", "c2", projectNamed ("Chorus"))), "DUPLICATE_TRANSACTION: transactionId has already been used");
    // Rollback still answers ok, since the project is already in the state it asks for.
    EXPECT_EQ (outcomeOf (step ("rollback", "t1")), "ok");
    EXPECT_EQ (instance.applyCalls, 0);
}

TEST_F (McpTransactions, ACommittedTransactionLeftAloneIsRolledBackRetryingEachSecond)
{
    ASSERT_EQ (outcomeOf (prepare ("t1", "c1", projectNamed ("Chorus"))), "ok");
    ASSERT_EQ (outcomeOf (step ("commit", "t1")), "ok");

    // Makes the host refuse the project, so the automatic rollback at the end of the lease cannot
    // restore it.
    instance.apply = [] (const juce::var&) { return juce::Result::fail ("Host is busy"); };
    advance (30000);
    auto payload = status();
    // A failed recovery keeps the transaction open, which is why the set_json below is still
    // turned away as busy.
    EXPECT_EQ (payload["phase"].toString(), "COMMITTED");
    EXPECT_EQ (payload["lastRecoveryError"].toString(), "Host is busy");
    EXPECT_EQ (outcomeOf (client.send ("set_json", { { "project", projectNamed ("Mine") }, { "expectedRevision", revision() }, { "changeId", "c2" } })),
               "TRANSACTION_BUSY: Another MCP transaction is active");

    instance.apply = nullptr;
    // One second after the failed attempt the next one is due, and the host accepts projects
    // again.
    advance (1000);
    payload = status();
    EXPECT_EQ (payload["phase"].toString(), "IDLE");
    EXPECT_EQ (payload["lastRecoveryTransactionId"].toString(), "t1");
    EXPECT_EQ (payload["lastRecoveryError"].toString(), "");
    EXPECT_EQ (name(), "Verse");
    // Once for the commit and once for the rollback, which is applied under the same change id.
    // The attempt the host refused is not in the list.
    EXPECT_EQ (instance.appliedChangeIds, juce::StringArray ({ "c1", "c1" }));
    EXPECT_EQ (outcomeOf (step ("commit", "t1")), "TRANSACTION_EXPIRED: Transaction has expired");
    EXPECT_EQ (outcomeOf (step ("rollback", "t1")), "ok");
}

TEST_F (McpTransactions, AUserEditAfterCommitIsKeptWhenTheLeaseRunsOut)
{
    ASSERT_EQ (outcomeOf (prepare ("t1", "c1", projectNamed ("Chorus"))), "ok");
    ASSERT_EQ (outcomeOf (step ("commit", "t1")), "ok");

    // Stands for a user's edit. From here on neither finalize nor rollback may touch the project,
    // as either would act on content the transaction did not write.
    instance.project = projectNamed ("Bridge");
    EXPECT_EQ (outcomeOf (step ("finalize", "t1")), "TRANSACTION_CONFLICT: Project changed after commit");
    EXPECT_EQ (outcomeOf (step ("rollback", "t1")), "ROLLBACK_CONFLICT: Project changed after commit");

    advance (30000);
    const auto payload = status();
    EXPECT_EQ (payload["phase"].toString(), "IDLE");
    EXPECT_EQ (payload["lastRecoveryError"].toString(), "Committed project changed independently; automatic rollback was skipped");
    EXPECT_EQ (name(), "Bridge");
    EXPECT_EQ (outcomeOf (step ("commit", "t1")), "TRANSACTION_EXPIRED: Transaction has expired");
    // Unlike after a successful recovery, rollback is refused here: the old project was never
    // restored, so an ok would be untrue.
    EXPECT_EQ (outcomeOf (step ("rollback", "t1")), "DUPLICATE_TRANSACTION: transactionId has already completed");
}

TEST_F (McpTransactions, AFinalizedChangeCanBeTakenBackOnlyInsideItsWindow)
{
    finalizeChange ("t1", "Chorus");
    // Still inside the window in which a finalized change can be taken back. The test pins 10000
    // ms as inside and 40000 ms as outside, not the exact limit.
    advance (10000);

    const auto rolledBack = step ("rollback", "t1");
    ASSERT_EQ (outcomeOf (rolledBack), "ok");
    EXPECT_TRUE ((bool) rolledBack["contentChanged"]);
    EXPECT_EQ (rolledBack["changeId"].toString(), "c-t1");
    EXPECT_EQ (name(), "Verse");
    EXPECT_EQ (outcomeOf (undo()), "NO_UNDO: No MCP change is available to undo") << "its undo step went with it";
    EXPECT_EQ (outcomeOf (step ("abort_transaction", "t1")), "ok");

    finalizeChange ("t2", "Outro");
    instance.project = projectNamed ("Mine");
    EXPECT_EQ (outcomeOf (step ("rollback", "t2")), "ROLLBACK_CONFLICT: Project changed after finalize");
    // Puts the finalized content back, so that the refusals below come from the elapsed time and
    // not from a conflicting edit.
    instance.project = projectNamed ("Outro");

    advance (40000);
    EXPECT_EQ (outcomeOf (step ("rollback", "t2")), "DUPLICATE_TRANSACTION: transactionId has already completed");
    EXPECT_EQ (outcomeOf (step ("commit", "t2")), "DUPLICATE_TRANSACTION: transactionId has already completed");
    EXPECT_EQ (outcomeOf (step ("finalize", "t2")), "DUPLICATE_TRANSACTION: transactionId has already completed");
    EXPECT_EQ (name(), "Outro");
    EXPECT_EQ (outcomeOf (undo()), "ok") << "a change that stuck keeps its undo step";
}

TEST_F (McpTransactions, OneTransactionAtATimeAndEveryMisstepRefused)
{
    // One request and its expected outcome. An empty id means the property is left out of the
    // request.
    struct Step
    {
        const char* operation;
        const char* transactionId;
        const char* changeId;
        const char* outcome;
    };

    // The rows run in order against one bridge, and each relies on the state the earlier ones
    // left. For example, "c1" is a duplicate for t3 because t1 used it, even though t1 was rolled
    // back.
    const Step steps[] = {
        { "commit", "t9", "", "TRANSACTION_NOT_FOUND: Transaction is not prepared" },
        { "finalize", "t9", "", "TRANSACTION_NOT_FOUND: Transaction is not active" },
        { "rollback", "t9", "", "TRANSACTION_NOT_FOUND: Transaction is not active" },
        { "prepare_set", "t1", "c1", "ok" },
        { "prepare_set", "t2", "c2", "TRANSACTION_BUSY: Another MCP transaction is active" },
        { "set_json", "", "c3", "TRANSACTION_BUSY: Another MCP transaction is active" },
        { "get_json", "", "", "ok" },
        { "commit", "t2", "", "TRANSACTION_BUSY: Another MCP transaction is active" },
        { "commit", "t1", "other", "CHANGE_ID_MISMATCH: changeId does not match the transaction" },
        { "finalize", "t1", "", "TRANSACTION_NOT_COMMITTED: Transaction must be committed first" },
        { "rollback", "t1", "c1", "ok" },
        { "rollback", "t1", "", "ok" },
        { "prepare_set", "t3", "c1", "DUPLICATE_CHANGE: changeId has already been used" },
        { "prepare_set", "t1", "c4", "DUPLICATE_TRANSACTION: transactionId has already been used" },
        { "commit", "t1", "", "DUPLICATE_TRANSACTION: transactionId has already completed" },
    };

    for (const auto& s : steps)
    {
        // Every row carries a revision and a project, whether or not its command needs them, so
        // one loop can send them all.
        auto request = client.makeRequest (s.operation, { { "expectedRevision", revision() }, { "project", projectNamed ("Chorus") } });

        for (const auto& [key, value] : { std::pair { "transactionId", s.transactionId }, std::pair { "changeId", s.changeId } })
            if (*value != 0)
                request.getDynamicObject()->setProperty (key, value);

        const auto response = client.sendRequest (request);

        EXPECT_EQ (outcomeOf (response), s.outcome) << s.operation << " " << s.transactionId << " " << s.changeId;
    }

    EXPECT_EQ (name(), "Verse");

    ASSERT_EQ (outcomeOf (prepare ("t5", "c5", projectNamed ("Chorus"))), "ok");
    instance.project = projectNamed ("Mine");
    EXPECT_EQ (outcomeOf (step ("commit", "t5")), "TRANSACTION_CONFLICT: Project changed after prepare_set");
    // The conflict leaves t5 open; without this rollback the next prepare_set would answer busy
    // instead of reporting the revision.
    ASSERT_EQ (outcomeOf (step ("rollback", "t5")), "ok");

    EXPECT_EQ (outcomeOf (client.send ("prepare_set", { { "transactionId", "t6" }, { "changeId", "c6" }, { "expectedRevision", revision() + 1 },
                                                        { "project", projectNamed ("Chorus") } })),
               "REVISION_CONFLICT: Project revision has changed");

    instance.writable = false;
    EXPECT_EQ (outcomeOf (prepare ("t7", "c7", projectNamed ("Chorus"))), "INSTANCE_READ_ONLY: INSTANCE_READ_ONLY");
}

TEST_F (McpTransactions, AnUnchangedProjectCommitsWithoutApplying)
{
    const auto start = revision();
    ASSERT_EQ (outcomeOf (prepare ("t1", "c1", instance.project)), "ok");
    // Identical content earns no new revision, where a real change would show start + 1.
    EXPECT_EQ ((juce::int64) status()["nextRevision"], start);

    const auto committed = step ("commit", "t1");
    EXPECT_EQ (outcomeOf (committed), "ok");
    EXPECT_FALSE ((bool) committed["contentChanged"]);
    EXPECT_EQ (outcomeOf (step ("finalize", "t1")), "ok");
    EXPECT_EQ (outcomeOf (step ("rollback", "t1")), "ok");
    // Covers commit and rollback alike: neither had anything to write, and so no undo step exists
    // either.
    EXPECT_EQ (instance.applyCalls, 0);
    EXPECT_EQ (outcomeOf (undo()), "NO_UNDO: No MCP change is available to undo");
}
