/*
 * Drives a real processor through its MCP bridge and checks that project, revision and undo
 * history stay in step. Most requests travel as files from a client, and the answers are compared
 * with what the processor itself holds. A write names the revision it builds on and a changeId of
 * its own, and a set or undo that changes the content raises the revision by one. Transactions go
 * through prepare_set and commit, then optionally finalize, and can be rolled back. Tests use the
 * processor's own bridge, or build another from its config when they must call it directly or move
 * its clock.
 */
#include "ProcessorTestSupport.h"
#include "io/ScopedAppDataFolder.h"
#include "state/PortableProjectFixtures.h"
#include "sync/SharedPayloadBuilder.h"
#include "sync/SyncTestSupport.h"
#include "sync/mcp/McpBridgeTestSupport.h"

#include <gtest/gtest.h>

using namespace PortableProjectFixtures;
using ProcessorTestSupport::MessageThreadTest;
using varnik::McpPluginBridge;

namespace
{
    // Copying a var that holds an object copies the reference, so these edits reach the caller's
    // project too; the callers here pass temporaries. Modes go to sections by position, so there
    // must be at least as many sections as modes.
    juce::var withShimmerModes (juce::var project, std::initializer_list<const char*> modes)
    {
        int section = 0;

        for (const auto* mode : modes)
        {
            auto* arrangement = sectionAt (project, section++)["arrangement"].getDynamicObject();
            arrangement->setProperty ("shimmer_mode", mode);

            // An Off shimmer carries no octave.
            if (juce::String (mode) == "Off")
                arrangement->removeProperty ("shimmer_octave");
        }

        return project;
    }

    /** Four sections, one per shimmer mode, each in a key of its own and none following the song. */
    juce::var ownScalesProject()
    {
        // Modes and sections pair up in order: Intro gets Off and loses its shimmer_octave, while
        // Outro gets Halo. The active index counts from zero, so 3 is Outro.
        return withShimmerModes (
            juce::JSON::parse (R"({"activeSectionIndex": 3, "sectionPlaybackMode": "loopSection", "sections": [)"
                               + sectionText ("Intro", "Cmaj7 Am7:0.5 Dm7:0.5", "C Major") + ", "
                               + sectionText ("Verse", "Em:2 C G/B D", "E Minor") + ", "
                               + sectionText ("Bridge", "F#m7b5 B7{V/V} Em R:T512", "G Major") + ", "
                               + sectionText ("Outro", "Dm9   G13   Cmaj9", "D Dorian") + "]}"),
            { "Off", "Top", "Color", "Halo" });
    }

    class McpBridgeWithProcessor : public MessageThreadTest {};

    /** The processor's own bridge, reached only through its files. */
    class McpClientOfProcessor : public MessageThreadTest
    {
    protected:
        // Runs after the members are built, so the client already has its folder when the sections
        // arrive. These sections come with progressions that the undo tests expect back, "C:1 G:2"
        // for section 1 and "C:1 G:3" for section 2.
        McpClientOfProcessor()
        {
            processor.commitSectionChain (ProcessorTestSupport::sectionsNamed ({ "Intro", "Verse", "Chorus" }), 0, CadrelleProcessor::SelectedSection::apply);
        }

        /** The instance's project with one section's progression replaced. */
        juce::var projectWith (int section, const juce::String& progression)
        {
            // Every call parses a new answer, so editing this project touches neither the
            // processor nor an earlier answer.
            auto project = client.send ("get_json")["project"];
            setProperty (sectionAt (project, section), "progression", progression);
            return project;
        }

        // Sends a request each time instead of remembering a number, because a set or undo that
        // names an old revision is refused as a conflict.
        juce::int64 revision() { return (juce::int64) client.send ("get_json")["revision"]; }

        // The changeId has to be new for each change, as the bridge refuses a used one even when
        // the revision is right.
        juce::var setJson (const juce::var& project, juce::int64 expectedRevision, const juce::String& changeId)
        {
            return client.send ("set_json", { { "project", project }, { "expectedRevision", expectedRevision }, { "changeId", changeId } });
        }

        juce::var undo (juce::int64 expectedRevision, const juce::String& changeId)
        {
            return client.send ("undo", { { "expectedRevision", expectedRevision }, { "changeId", changeId } });
        }

        // Asks the processor directly, so an answer that merely echoed its request could not
        // satisfy a test.
        juce::String progressionOf (int section) const { return processor.getSectionChain()[section].progression; }

        // Members are built in this order and destroyed in reverse. The scoped folder must be in
        // place before the processor exists, and the client can look for an instance folder only
        // after the processor is there.
        const ScopedAppDataFolder appData;
        CadrelleProcessor processor;
        McpBridgeTestSupport::McpFileClient client { McpBridgeTestSupport::McpFileClient::findInstanceFolder (McpPluginBridge::getDefaultInstancesDirectory()),
                                                     [] { return juce::Time::currentTimeMillis(); } };
    };
}

// Applies five projects to one processor, each on top of the last. What is read back must equal
// the resolved candidate character for character; otherwise a client would be told of one project
// while the processor held another.
TEST_F (McpBridgeWithProcessor, ApplyingAResolvedProjectLeavesExactlyTheResolvedForm)
{
    const ScopedAppDataFolder appData;
    CadrelleProcessor processor;

    auto state = processor.copyPersistentState();
    // The index starts outside the sections, so a selection seen later can only have come from an
    // apply.
    state.selectedSectionViewIndex = -1;
    processor.resetToPersistentState (state, CadrelleProcessor::RuntimeSyncFields::keep);

    McpPluginBridge bridge (processor.makeMcpBridgeConfig());
    bridge.start();
    ASSERT_EQ (bridge.getLastError(), "");

    auto spaced = validProject();
    setProperty (sectionAt (spaced, 1), "progression", "F  G   Am C");
    setProperty (spaced, "scale", absent);

    auto spelled = validProject();
    setProperty (spelled, "scale", " d  DORIAN");
    setProperty (sectionAt (spelled, 0), "scale", "a natural minor");

    const std::pair<const char*, juce::var> projects[] = {
        { "two sections, one with its own scale", validProject() },
        { "every shimmer mode, own scales", ownScalesProject() },
        { "untidy progression, no song scale", spaced },
        { "keys in other spellings", spelled },
        { "back to the first", withShimmerModes (validProject(), { "Halo", "Color" }) },
    };

    for (const auto& [what, project] : projects)
    {
        // The previous round changed the processor, so the snapshot is renewed before it is handed
        // to applySnapshot as the current state.
        ASSERT_TRUE (bridge.refreshCurrentSnapshot().wasOk());
        McpPluginBridge::Snapshot candidate, applied;
        juce::String code, message;

        const auto resolved = bridge.makeResolvedSnapshot (project, {}, candidate, code);
        ASSERT_TRUE (resolved.wasOk()) << what << ": " << resolved.getErrorMessage();
        const auto result = bridge.applySnapshot (candidate, bridge.getCurrentSnapshot(), applied, code, message);

        EXPECT_TRUE (result.wasOk()) << what << ": " << code << " " << message;
        EXPECT_EQ (applied.canonicalJson, candidate.canonicalJson) << what;
    }

    // One apply per project: none was skipped as equal to its predecessor, and resolving alone
    // applied nothing.
    EXPECT_EQ (processor.portableProjectApplyCount.load(), 5u);

    // What an agent spells its own way comes back in the spelling a project keeps.
    McpPluginBridge::Snapshot resolved;
    juce::String code;
    ASSERT_TRUE (bridge.makeResolvedSnapshot (spelled, {}, resolved, code).wasOk());
    EXPECT_EQ (resolved.project["scale"].toString(), "D Dorian");
    EXPECT_EQ (resolved.project["sections"][0]["scale"].toString(), "A Minor");
}

// With R as the first revision, the real set gives R + 1, the refused set and the equal set leave
// it there, and the undo gives R + 2. Undoing is a change in its own right, not a return to the
// old number.
TEST_F (McpClientOfProcessor, SetJsonRaisesTheRevisionOnceAndUsesUpItsChangeId)
{
    using McpBridgeTestSupport::outcomeOf;
    const auto read = client.send ("get_json");
    const auto start = (juce::int64) read["revision"];

    // The deep copy keeps the edit out of the project held in read, which would otherwise share
    // its objects.
    auto edited = read["project"].clone();
    setProperty (sectionAt (edited, 1), "progression", "Dm7 G7 Cmaj7 Cmaj7");
    const auto set = setJson (edited, start, "c1");

    ASSERT_EQ (outcomeOf (set), "ok");
    EXPECT_TRUE ((bool) set["contentChanged"]);
    EXPECT_EQ ((juce::int64) set["revision"], start + 1);
    EXPECT_EQ (set["changeId"].toString(), "c1");
    EXPECT_EQ (progressionOf (1), "Dm7 G7 Cmaj7 Cmaj7");
    EXPECT_EQ ((juce::int64) client.presence()["revision"], start + 1) << "the presence follows at once";
    EXPECT_EQ (client.presence()["contentRevision"].toString(), set["contentRevision"].toString());

    // The project is new and the revision current, so the used id is the only ground for refusal.
    EXPECT_EQ (outcomeOf (setJson (projectWith (1, "C F"), start + 1, "c1")), "DUPLICATE_CHANGE: changeId has already been used");

    const auto same = setJson (set["project"], start + 1, "c2");
    EXPECT_EQ (outcomeOf (same), "ok");
    EXPECT_FALSE ((bool) same["contentChanged"]);
    EXPECT_EQ ((juce::int64) same["revision"], start + 1);
    EXPECT_EQ (processor.portableProjectApplyCount.load(), 1u) << "an equal project is not applied";

    // The equal set left no step of its own: undo takes back the real edit.
    const auto undone = undo (start + 1, "c3");
    ASSERT_EQ (outcomeOf (undone), "ok");
    EXPECT_EQ ((juce::int64) undone["revision"], start + 2);
    EXPECT_EQ (progressionOf (1), "C:1 G:2");
    EXPECT_EQ (outcomeOf (undo (start + 2, "c4")), "NO_UNDO: No MCP change is available to undo");
}

// Pins the order of the checks: revision first, then the follower's read-only rule, then the undo
// stack. The second set gets past the first check with the number read earlier, so becoming a
// follower does not raise the revision. Validating stays possible because it writes nothing.
TEST_F (McpClientOfProcessor, AFollowerIsReadOnlyButTellsAStaleRevisionFirst)
{
    using McpBridgeTestSupport::outcomeOf;
    const auto current = revision();
    ASSERT_TRUE (processor.setSyncMode (InstanceSync::Mode::follower));

    EXPECT_EQ (outcomeOf (setJson (projectWith (0, "Am"), current + 5, "c1")), "REVISION_CONFLICT: Project revision has changed");
    EXPECT_EQ (outcomeOf (setJson (projectWith (0, "Am"), current, "c2")),
               "INSTANCE_READ_ONLY_SYNC_FOLLOWER: INSTANCE_READ_ONLY_SYNC_FOLLOWER");
    EXPECT_EQ (outcomeOf (undo (current, "c3")), "INSTANCE_READ_ONLY_SYNC_FOLLOWER: INSTANCE_READ_ONLY_SYNC_FOLLOWER")
        << "read-only comes before an empty undo stack";
    EXPECT_EQ (outcomeOf (client.send ("validate_json", { { "project", projectWith (0, "Am") } })), "ok");
    EXPECT_EQ (processor.portableProjectApplyCount.load(), 0u);
}

// A step gives back the content but not the selection. Section 0 was active at the set, the user
// then moved to section 1, and 1 must survive the undo.
TEST_F (McpClientOfProcessor, UndoRestoresTheContentAndKeepsTheUsersView)
{
    using McpBridgeTestSupport::outcomeOf;
    ASSERT_EQ (outcomeOf (setJson (projectWith (2, "Em C G D"), revision(), "c1")), "ok");

    processor.selectSection (1);
    // The revision is read after the selection moved, since the active section is part of the
    // exported project.
    const auto undone = undo (revision(), "c2");

    ASSERT_EQ (outcomeOf (undone), "ok");
    EXPECT_EQ (progressionOf (2), "C:1 G:3");
    EXPECT_EQ ((int) undone["project"]["activeSectionIndex"], 1);
    EXPECT_EQ (processor.copyPersistentState().selectedSectionViewIndex, 1);
}

TEST_F (McpClientOfProcessor, UndoKeepsTenStepsAndRefusesAfterAUserEdit)
{
    using McpBridgeTestSupport::outcomeOf;

    // Each answer carries the revision and project the next request builds on.
    auto last = client.send ("get_json");

    // The sets write "C:1" to "C:11", so eleven steps compete for ten places and the first set's
    // step is pushed out. The ten undos walk back from "C:11" to "C:1", and the progression from
    // before the first set is out of reach.
    for (int i = 1; i <= 11; ++i)
    {
        auto edited = last["project"].clone();
        setProperty (sectionAt (edited, 0), "progression", "C:" + juce::String (i));
        last = setJson (edited, (juce::int64) last["revision"], "set" + juce::String (i));
        ASSERT_EQ (outcomeOf (last), "ok");
    }

    for (int i = 1; i <= 10; ++i)
    {
        last = undo ((juce::int64) last["revision"], "undo" + juce::String (i));
        ASSERT_EQ (outcomeOf (last), "ok") << i;
    }

    EXPECT_EQ (progressionOf (0), "C:1") << "the eleventh set's step was the one dropped";
    EXPECT_EQ (outcomeOf (undo (revision(), "undo11")), "NO_UNDO: No MCP change is available to undo");

    ASSERT_EQ (outcomeOf (setJson (projectWith (0, "F:2"), revision(), "set12")), "ok");
    // This edit bypasses the bridge. The undo below names the current revision, so it is not
    // refused as stale but because the project is no longer what set12 left. The user's "G:2" has
    // to stay.
    auto chain = processor.getSectionChain();
    chain[0].progression = "G:2";
    processor.commitSectionChain (chain, 0, CadrelleProcessor::SelectedSection::apply);

    EXPECT_EQ (outcomeOf (undo (revision(), "undo12")), "UNDO_CONFLICT: Project changed after the MCP update");
    EXPECT_EQ (progressionOf (0), "G:2");
}

namespace
{
    /** A freshly made instance, whose song has no sections, with a bridge on a clock the test moves. */
    struct FreshInstance
    {
        // The clocks of bridge and client read nowMs through this, so an instance must not be
        // copied or moved. The bridge starts only after all members are built.
        FreshInstance() : bridge (processor.makeMcpBridgeConfig(), [this] { return nowMs; }) { bridge.start(); }

        juce::var send (const juce::String& operation, McpBridgeTestSupport::McpFileClient::Fields fields = {})
        {
            return client.send (operation, fields);
        }

        juce::int64 revision() { return (juce::int64) send ("get_json")["revision"]; }

        const ScopedAppDataFolder appData;
        CadrelleProcessor processor;
        // Declared before the bridge, so the clock already has its value when the bridge is
        // constructed.
        juce::int64 nowMs = 1'800'000'000'000;
        McpPluginBridge bridge;
        McpBridgeTestSupport::McpFileClient client { bridge.getInstanceFolder(), [this] { return nowMs; } };
        // Taken before the bridge starts, so it shows the song untouched. It is kept as text for
        // an exact comparison later.
        const juce::String freshExport = McpPluginBridge::toJsonText (processor.exportPortableProject());
    };
}

// The song starts without sections, a form no client may send, yet undo, rollback and an expired
// lease must all be able to bring it back. Each case returns its outcome as text, which is
// compared with the expected one.
TEST_F (McpBridgeWithProcessor, EveryWayBackReturnsAFreshInstanceToItsSongWithoutSections)
{
    using McpBridgeTestSupport::outcomeOf;
    using Steps = std::function<juce::String (FreshInstance&)>;

    // Returns the first outcome that is not ok, so a case that fails early names the failing step
    // instead of a later consequence.
    const auto prepareAndCommit = [] (FreshInstance& instance)
    {
        const auto prepared = instance.send ("prepare_set", { { "project", validProject() }, { "expectedRevision", instance.revision() },
                                                              { "transactionId", "t1" }, { "changeId", "c1" } });
        return outcomeOf (prepared) == "ok" ? outcomeOf (instance.send ("commit", { { "transactionId", "t1" } })) : outcomeOf (prepared);
    };

    struct Case
    {
        const char* what;
        Steps steps;
        juce::String outcome;
    };

    const Case cases[] = {
        { "undo of a set", [] (FreshInstance& instance)
          {
              const auto set = instance.send ("set_json", { { "project", validProject() }, { "expectedRevision", instance.revision() }, { "changeId", "c1" } });
              return outcomeOf (set) == "ok" ? outcomeOf (instance.send ("undo", { { "expectedRevision", set["revision"] }, { "changeId", "c2" } }))
                                             : outcomeOf (set);
          }, "ok" },
        { "rollback of a commit", [&] (FreshInstance& instance)
          {
              const auto committed = prepareAndCommit (instance);
              return committed == "ok" ? outcomeOf (instance.send ("rollback", { { "transactionId", "t1" } })) : committed;
          }, "ok" },
        { "rollback after finalize", [&] (FreshInstance& instance)
          {
              // Finalizing does not close the way back: a rollback of the same transaction must
              // still succeed.
              auto outcome = prepareAndCommit (instance);

              if (outcome == "ok")
                  outcome = outcomeOf (instance.send ("finalize", { { "transactionId", "t1" } }));

              return outcome == "ok" ? outcomeOf (instance.send ("rollback", { { "transactionId", "t1" } })) : outcome;
          }, "ok" },
        { "a committed lease running out", [&] (FreshInstance& instance)
          {
              if (const auto committed = prepareAndCommit (instance); committed != "ok")
                  return committed;

              // No rollback is sent here. The bridge has to take the commit back by itself once
              // the clock has moved by the full lease.
              instance.nowMs += McpPluginBridge::transactionLeaseMs;
              McpBridgeTestSupport::McpFileClient::letTimePass();
              const auto status = instance.send ("get_transaction_status")["payload"];
              // Phase and error are joined by a space, so an idle bridge with an empty error gives
              // "IDLE " with the space at its end.
              return status["phase"].toString() + " " + status["lastRecoveryError"].toString();
          }, "IDLE " },
    };

    for (const auto& [what, steps, outcome] : cases)
    {
        // A new instance for each case lets the ids t1 and c1 be used again and starts every case
        // without sections.
        FreshInstance instance;
        ASSERT_TRUE (instance.processor.getSectionChain().isEmpty());

        EXPECT_EQ (steps (instance), outcome) << what;
        EXPECT_TRUE (instance.processor.getSectionChain().isEmpty()) << what;
        EXPECT_EQ (McpPluginBridge::toJsonText (instance.processor.exportPortableProject()), instance.freshExport) << what;
        // The id is unused and the revision newly read, so a refusal would come from something the
        // way back left behind.
        EXPECT_EQ (outcomeOf (instance.send ("set_json", { { "project", validProject() }, { "expectedRevision", instance.revision() },
                                                           { "changeId", "after" } })),
                   "ok")
            << what << ": the bridge takes the next change";
    }
}

// Bringing back a song without sections is reserved for undo and recovery. The three requests that
// carry a project must still refuse one, and with the same message.
TEST_F (McpBridgeWithProcessor, AClientStillCannotSetASongWithoutSections)
{
    using McpBridgeTestSupport::outcomeOf;
    FreshInstance instance;
    // These two sections give the song something to lose, which the size check at the end relies
    // on.
    instance.processor.commitSectionChain (ProcessorTestSupport::sectionsNamed ({ "Intro", "Verse" }), 0, CadrelleProcessor::SelectedSection::apply);
    const auto sectionless = juce::JSON::parse (instance.freshExport);
    const auto revision = instance.revision();

    auto& client = instance.client;
    // Building a request does not send it. All carry a revision that is still current and unused
    // ids, so the lack of sections is the only ground for refusal.
    const juce::var requests[] = {
        client.makeRequest ("validate_json", { { "project", sectionless } }),
        client.makeRequest ("set_json", { { "project", sectionless }, { "expectedRevision", revision }, { "changeId", "c1" } }),
        client.makeRequest ("prepare_set", { { "project", sectionless }, { "expectedRevision", revision }, { "transactionId", "t1" }, { "changeId", "c2" } }),
    };

    for (const auto& request : requests)
        EXPECT_EQ (outcomeOf (client.sendRequest (request)), "VALIDATION_FAILED: Portable project must contain 1 to 32 sections.")
            << request["operation"].toString();

    EXPECT_EQ (instance.processor.getSectionChain().size(), 2);
    EXPECT_EQ (instance.processor.portableProjectApplyCount.load(), 0u);
}

// Whatever route a change takes, the next get_json must answer with the project as it is now, not
// with an export kept from an earlier request.
TEST_F (McpClientOfProcessor, TheKeptExportIsAFreshExportAfterEveryKindOfChange)
{
    using McpBridgeTestSupport::outcomeOf;
    const auto savedHostState = ProcessorTestSupport::savedBlock (processor);

    // The order matters. The undo takes back the set before it, the rollback needs the commit of
    // t1, and the follower comes last because the bridge refuses to write to one. An assertion
    // that fails inside a change leaves only that lambda.
    const std::pair<const char*, std::function<void()>> changes[] {
        { "an edit through the processor's setters", [&] { processor.commitSectionChain (ProcessorTestSupport::sectionsNamed ({ "A", "B" }), 1, CadrelleProcessor::SelectedSection::apply); } },
        { "a view change only", [&] { processor.selectSection (0); } },
        { "a host restore", [&] { processor.setStateInformation (savedHostState.getData(), (int) savedHostState.getSize()); } },
        { "set_json", [&] { ASSERT_EQ (outcomeOf (setJson (projectWith (0, "Dm G"), revision(), "c1")), "ok"); } },
        { "undo", [&] { ASSERT_EQ (outcomeOf (undo (revision(), "c2")), "ok"); } },
        { "a transaction's commit", [&]
          {
              ASSERT_EQ (outcomeOf (client.send ("prepare_set", { { "project", projectWith (1, "F C") }, { "expectedRevision", revision() },
                                                                    { "transactionId", "t1" }, { "changeId", "c3" } })), "ok");
              ASSERT_EQ (outcomeOf (client.send ("commit", { { "transactionId", "t1" } })), "ok");
          } },
        { "its rollback", [&] { ASSERT_EQ (outcomeOf (client.send ("rollback", { { "transactionId", "t1" } })), "ok"); } },
        { "a follower's apply", [&]
          {
              ASSERT_TRUE (processor.setSyncMode (InstanceSync::Mode::follower));
              // The snapshot is built from a plain state and handed to the follower directly, so
              // no leader instance has to run.
              CadrelleProcessor::PersistentState leader;
              leader.sections = ProcessorTestSupport::sectionsNamed ({ "Lead 1", "Lead 2" });
              CadrelleProcessor::applySectionToState (leader, leader.sections[0]);
              SyncTestSupport::syncOf (processor).applyFollowerSnapshot ({ 1, InstanceSync::SharedPayloadBuilder().build (leader, nullptr, false), {} });
          } },
    };

    for (const auto& [what, change] : changes)
    {
        // Asking first makes the bridge answer with the project from before the change, so an
        // export kept too long would show up in the second answer.
        const auto before = client.send ("get_json");
        change();

        juce::var fresh;
        // The export is put into canonical form because the comparison is by text and must not
        // depend on how the export is written.
        ASSERT_TRUE (McpPluginBridge::canonicaliseJson (processor.exportPortableProject(), fresh).wasOk()) << what;
        const auto answer = client.send ("get_json");
        EXPECT_EQ (McpPluginBridge::toJsonText (answer["project"]), McpPluginBridge::toJsonText (fresh)) << what;
        // Guards the check above, which even an outdated export would pass if the change had
        // altered nothing.
        EXPECT_NE (McpPluginBridge::toJsonText (answer["project"]), McpPluginBridge::toJsonText (before["project"])) << what << " changed the project";
    }
}

TEST_F (McpClientOfProcessor, AChangeBetweenTwoRequestsOfOneTickIsSeenByTheSecond)
{
    using McpBridgeTestSupport::outcomeOf;
    // Building this request sends requests of its own for the project and the revision. They are
    // answered before the two files are dropped, so they cannot come between them.
    const auto set = client.makeRequest ("set_json", { { "project", projectWith (2, "Am F") }, { "expectedRevision", revision() }, { "changeId", "c1" } });
    const auto get = client.makeRequest ("get_json");

    // Filed together, in name order, so one tick answers both.
    client.drop (set["requestId"].toString(), juce::JSON::toString (set));
    client.drop (get["requestId"].toString(), juce::JSON::toString (get));
    ASSERT_EQ (outcomeOf (client.awaitResponse (set["requestId"].toString())), "ok");
    // A project exported before the set and reused within the tick would still show "C:1 G:3" in
    // section 2.
    const auto read = client.awaitResponse (get["requestId"].toString());

    EXPECT_EQ (progressionOf (2), "Am F");
    EXPECT_EQ (read["project"]["sections"][2]["progression"].toString(), "Am F");
}
