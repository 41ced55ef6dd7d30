/*
 * Exercises how InstanceSyncCoordinator shares one leader's state through a JSON file that
 * followers read. Coordinators in a test share only the path of that file, so claims, refusals,
 * take-overs and payloads all travel through its text. A successful setMode (Mode::leader) or
 * takeOverLeadership has written the file by the time it returns, and timerCallback called by hand
 * makes one heartbeat. A follower in Mode::follower picks up writes while the test pumps messages,
 * hence the pumpFor and pumpUntil calls between a write and its check. The parsing tests skip the
 * coordinators' modes and feed hand-made text straight to the readers.
 */
#include "LeaderFileTestSupport.h"

#include "StoppableChildProcess.h"
#include "io/JsonText.h"
#include "io/ScopedAppDataFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    using namespace LeaderFileTestSupport;

    // Keeps only the nine permission bits, dropping the file type that st_mode also carries. A
    // failed stat gives -1, which equals no real mode, so a missing file fails the comparison.
    int modeBitsOf (const juce::File& file)
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 0777) : -1;
    }

    // Builds text in the order the leader writes its keys, with the payload last, because the
    // header-only read and the payload reuse depend on that order. The id and payload go in
    // unescaped, so callers can pass an empty id or a payload that is not an object. The section
    // index is fixed at 1.
    juce::String leaderText (const juce::String& id, juce::int64 updatedAtMs, juce::int64 leaseUntilMs, const juce::String& payload = "{\"progression\":\"Am F\"}")
    {
        return "{\"schemaVersion\":1,\"leaderId\":\"" + id + "\",\"updatedAtMs\":" + juce::String (updatedAtMs) + ",\"leaseUntilMs\":"
             + juce::String (leaseUntilMs) + ",\"activeSectionIndex\":1,\"payload\":" + payload + "}";
    }

    // Members initialise in the order they are declared: leaderFile needs appData, and
    // liveLeaseUntil needs now. GoogleTest builds a new fixture for each test, so now is taken
    // before the test body runs and no stamp written by the body should lie before it.
    class LeaderFile : public ::testing::Test
    {
    protected:
        ScopedAppDataFolder appData;
        const juce::File leaderFile = appData.getFolder().getChildFile ("VARNIK/Cadrelle/leader-sync.json");
        const juce::int64 now = juce::Time::currentTimeMillis();
        // A lease no pause of a loaded machine outlasts.
        const juce::int64 liveLeaseUntil = now + 3600 * 1000;
    };

    /** A leader that beats only when a test makes it beat, on a lease that outlasts the test,
        so however long a loaded machine takes between two steps, no write comes between them
        and no lease runs out. */
    InstanceSyncCoordinator::Timing beatingOnlyWhenTold()
    {
        // Both values are one hour, 3,600,000 ms. A long heartbeat alone would not do, since the
        // lease has to last as long as the silence between beats.
        InstanceSyncCoordinator::Timing timing;
        timing.leaderHeartbeatMs = 3600 * 1000;
        timing.leaderLeaseMs = 3600 * 1000;
        return timing;
    }

    // Pins the exact bytes of a written file. The payload holds commas, colons, brackets and
    // fractions, so a writer that reformatted it or a reader that searched for separators
    // carelessly would show up here.
    TEST_F (LeaderFile, IsOneCompactLineWithThePayloadTextVerbatimAndLast)
    {
        Peer leader (leaderFile, "a:1");
        leader.offered = { 2, jsonOf ("{\"sections\":[{\"name\":\"A, B: C\",\"n\":[60,0.5,0.25,110]}]}"), {} };

        ASSERT_TRUE (leader.coordinator.setMode (Mode::leader));

        const auto text = leaderFile.loadFileAsString();
        // The stamp is taken from the file itself, as the test cannot know which millisecond the
        // claim fell in. The lease is then expected exactly 10000 ms after it.
        const auto header = leader.coordinator.readLeaderFile();
        EXPECT_EQ (text, "{\"schemaVersion\":1,\"leaderId\":\"a:1\",\"updatedAtMs\":" + juce::String (header.updatedAtMs)
                             + ",\"leaseUntilMs\":" + juce::String (header.updatedAtMs + 10000)
                             + ",\"activeSectionIndex\":2,\"payload\":{\"sections\":[{\"name\":\"A, B: C\",\"n\":[60,0.5,0.25,110]}]}}");
        EXPECT_GE (header.updatedAtMs, now);
        EXPECT_EQ (modeBitsOf (leaderFile), 0600);
        EXPECT_EQ (modeBitsOf (leaderFile.getParentDirectory()), 0700);
        // Counted once without hidden files and once with them: the leader file must be visible,
        // and no hidden leftover of the write may sit beside it.
        EXPECT_EQ (leaderFile.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
        EXPECT_EQ (leaderFile.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << "no temporary file stays";
    }

    // Followers tell a new write from one already seen by its stamp, so two beats in the same
    // millisecond must still differ. Timer callbacks are called directly, which makes the writes
    // far quicker than real heartbeats.
    TEST_F (LeaderFile, StampsRiseStrictlyWithinOneLeadershipAndTheHeartbeatReusesThePayload)
    {
        Peer leader (leaderFile, "a:1");
        ASSERT_TRUE (leader.coordinator.setMode (Mode::leader));
        const auto payloadJson = leader.coordinator.readLeaderFile().payload;
        auto previous = leader.coordinator.readLeaderFile().updatedAtMs;

        // Far more writes than milliseconds pass: several share a millisecond.
        for (int i = 0; i < 30; ++i)
        {
            leader.coordinator.timerCallback();
            const auto written = leader.coordinator.readLeaderFile();
            // For whole numbers this equality holds exactly when the new stamp is at least
            // previous + 1.
            EXPECT_EQ (written.updatedAtMs, juce::jmax (previous + 1, written.updatedAtMs));
            EXPECT_GT (written.updatedAtMs, previous);
            EXPECT_EQ (written.leaseUntilMs, written.updatedAtMs + 10000);
            previous = written.updatedAtMs;
        }

        // Bounds how far stamps may run ahead of the clock. If the claim and all 30 beats fell in
        // one millisecond T, steps of one would end at T + 30, still within T + 31.
        EXPECT_LE (previous, juce::Time::currentTimeMillis() + 31);
        EXPECT_EQ (leader.provided, 1) << "heartbeats build no snapshot";
        // Compares object addresses, not contents: reading again after 30 beats with the same
        // payload text must return the object that the first read parsed.
        EXPECT_EQ (leader.coordinator.readLeaderFile().payload.getDynamicObject(), payloadJson.getDynamicObject());
    }

    // Runs both readers over the same text, since they may disagree. The header read relies on the
    // written key order, while the full read accepts a valid object with its keys in another
    // order.
    TEST_F (LeaderFile, ReadsOfEveryShape)
    {
        const auto live = now + 60000;
        const auto longId = juce::String::repeatedString ("x", 5000);

        // The torn row loses its last nine characters and so ends right after the progression key,
        // with its header still whole; even so the header read must reject it. In the last row the
        // digits of now follow the inserted ones, giving a number far too long for 64 bits.
        const struct
        {
            const char* label;
            juce::String text;
            bool fullValid;
            bool headerValid;
            // The id expected from the header read, which can be filled in even when the file is
            // invalid, as for a payload that is not an object. A null pointer stands for longId,
            // which is built at run time.
            const char* leaderId;
        } cases[] = {
            { "as written", leaderText ("b:2", now, live), true, true, "b:2" },
            { "payload not last", "{\"schemaVersion\":1,\"payload\":{},\"leaderId\":\"b:2\",\"leaseUntilMs\":" + juce::String (live) + "}", true, false, "" },
            { "spaces around the colons", "{ \"schemaVersion\": 1, \"leaderId\": \"b:2\", \"leaseUntilMs\": " + juce::String (live) + ", \"payload\": {} }", true, true, "b:2" },
            { "header past 4096 bytes", leaderText (longId, now, live), true, true, nullptr },
            { "torn", leaderText ("b:2", now, live).dropLastCharacters (9), false, false, "" },
            { "garbage", "leader here", false, false, "" },
            { "schemaVersion 2", leaderText ("b:2", now, live).replace ("\"schemaVersion\":1", "\"schemaVersion\":2"), false, false, "" },
            { "empty id", leaderText ("", now, live), false, false, "" },
            { "payload not an object", leaderText ("b:2", now, live, "[1,2]"), false, false, "b:2" },
            { "integer beyond 64 bits", leaderText ("b:2", now, live).replace ("\"updatedAtMs\":", "\"updatedAtMs\":18446744073709551617"), false, false, "" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.label);
            // The distance from the start of the array is the row's index, giving case-0.json,
            // case-1.json and so on. With a file and a coordinator of its own, no row can reuse a
            // payload parsed for another.
            const juce::File file = appData.getFolder().getChildFile (juce::String ("case-") + juce::String (&c - cases) + ".json");
            ASSERT_TRUE (file.replaceWithText (c.text));
            const InstanceSyncCoordinator coordinator (file, "com.varnik.test.leader-sync", {}, "me:1");

            const auto header = coordinator.readLeaderFileHeader();
            EXPECT_EQ (header.valid, c.headerValid);
            EXPECT_EQ (header.leaderId, c.leaderId != nullptr ? juce::String (c.leaderId) : longId);
            // Checked for the first row alone, the shape the leader writes. A void payload shows
            // that the header read stopped short of parsing it.
            if (&c == cases)
            {
                EXPECT_TRUE (header.payload.isVoid()) << "the written shape is read without its payload";
            }

            const auto full = coordinator.readLeaderFile();
            EXPECT_EQ (full.valid, c.fullValid);

            if (full.valid)
            {
                EXPECT_EQ (full.leaseUntilMs, live);
            }
        }
    }

    // parseLeaderFileText takes the payload object and payload text of an earlier read. When the
    // new text carries the same payload text, it parses only the header and hands the earlier
    // object back; otherwise it parses everything.
    TEST_F (LeaderFile, AnUnchangedPayloadTextKeepsItsObjectAndCostsOnlyAHeaderParse)
    {
        const auto first = InstanceSyncCoordinator::parseLeaderFileText (leaderText ("b:2", now, now + 10000), {}, {});
        ASSERT_TRUE (first.valid);
        EXPECT_TRUE (first.parsedWholeText);
        EXPECT_EQ (first.payloadJson, "{\"progression\":\"Am F\"}");

        // Only the stamp and lease differ from the first text, so the new stamp must come through
        // while the payload stays the very same object.
        const auto beat = InstanceSyncCoordinator::parseLeaderFileText (leaderText ("b:2", now + 2000, now + 12000), first.payload, first.payloadJson);
        EXPECT_TRUE (beat.valid);
        EXPECT_FALSE (beat.parsedWholeText);
        EXPECT_EQ (beat.updatedAtMs, now + 2000);
        EXPECT_EQ (beat.payload.getDynamicObject(), first.payload.getDynamicObject());

        // Here the payload text differs from the cached one, so handing back the old object would
        // leave a follower on Am F instead of Dm.
        const auto edited = InstanceSyncCoordinator::parseLeaderFileText (leaderText ("b:2", now + 3000, now + 13000, "{\"progression\":\"Dm\"}"),
                                                                          first.payload, first.payloadJson);
        EXPECT_TRUE (edited.parsedWholeText);
        EXPECT_EQ (edited.payload["progression"].toString(), "Dm");
    }

    // A payload parsed before stands in only for text the writer's shape delimits exactly;
    // elsewhere what follows the marker is not the payload, and a follower holding an earlier
    // parse would read another lease or payload than one reading afresh.
    TEST (LeaderFileText, ACachedRereadOfHandMadeTextReadsAsAFreshRead)
    {
        // Duplicate keys resolve to the last one, so in the first row the lease is 2, not 1. That
        // row ends after a second lease, not after the payload, so the reread must parse it whole.
        // The last row hides a brace, an escaped quote and a bracket inside a string, which must
        // not end the payload early.
        const struct
        {
            const char* text;
            juce::int64 leaseUntilMs;
            const char* payload;
            // Whether the reread may take the object of the first read; it is checked as the
            // opposite of parsedWholeText.
            bool reused;
            bool valid = true;
        } cases[] = {
            { R"({"schemaVersion":1,"leaderId":"a","leaseUntilMs":1,"payload":{},"leaseUntilMs":2})", 2, "{}", false },
            { R"({"schemaVersion":1,"leaderId":"a","leaseUntilMs":3,"payload":{"p":1},"payload":{"p":2}})", 3, R"({"p":2})", false },
            { R"({"schemaVersion":1,"leaderId":"a","payload":{"p":1},"leaseUntilMs":4})", 4, R"({"p":1})", false },
            { R"({"schemaVersion":1,"leaderId":"a","leaseUntilMs":6,"payload":{},"leaderId":""})", 6, "{}", false, false },
            // An object's juce text is its address, new with every parse: no id at all.
            { R"({"schemaVersion":1,"leaderId":{"p":2},"leaseUntilMs":9,"payload":{}})", 9, "{}", true, false },
            { R"({"schemaVersion":1,"leaderId":"a","leaseUntilMs":5,"payload":{"p":[1,{"q":"}\"]"}]}})", 5, R"({"p":[1,{"q":"}\"]"}]})", true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.text);
            const auto fresh = InstanceSyncCoordinator::parseLeaderFileText (c.text, {}, {});
            // The second read gets the results of the first, as a follower rereading its file
            // would. Both must then meet the same expectations, whichever path the reread took.
            const auto reread = InstanceSyncCoordinator::parseLeaderFileText (c.text, fresh.payload, fresh.payloadJson);
            EXPECT_EQ (reread.parsedWholeText, ! c.reused);

            for (const auto* read : { &fresh, &reread })
            {
                EXPECT_EQ (read->valid, c.valid);
                EXPECT_EQ (read->leaseUntilMs, c.leaseUntilMs);
                // Compared as compact text because a whole parse creates a new object, so
                // addresses would differ even where the contents agree.
                EXPECT_EQ (varnik::json::write (read->payload, varnik::json::Layout::compact), c.payload);
            }
        }

        // The parser stops after the first object, so a second one names no payload that a later
        // file with that payload text could take.
        const auto twoObjects = InstanceSyncCoordinator::parseLeaderFileText (
            R"({"payload":{"p":1},"schemaVersion":1,"leaderId":"a","leaseUntilMs":7}{"x":0,"payload":{"p":2}})", {}, {});
        // Had the first parse paired the object with p 1 with the text of the second payload, this
        // text would match that cache entry and come back as p 1.
        const auto next = InstanceSyncCoordinator::parseLeaderFileText (R"({"schemaVersion":1,"leaderId":"a","leaseUntilMs":8,"payload":{"p":2}})",
                                                                        twoObjects.payload, twoObjects.payloadJson);
        EXPECT_EQ (varnik::json::write (next.payload, varnik::json::Layout::compact), R"({"p":2})");
    }

    // Opening a FIFO for reading normally waits until something opens it for writing. Nothing does
    // here, so a reader that opened it that way would hang the test.
    TEST_F (LeaderFile, NeitherADirectoryNorAFifoCountsOrBlocks)
    {
        Peer follower (leaderFile, "f:1");
        // Creates the missing parent folders as well. They remain after the directory itself is
        // deleted, and mkfifo below needs them because it creates none.
        ASSERT_TRUE (leaderFile.createDirectory());
        EXPECT_FALSE (follower.coordinator.readLeaderFileHeader().valid);
        EXPECT_FALSE (follower.coordinator.readLeaderFile().valid);
        ASSERT_TRUE (leaderFile.deleteRecursively());

        ASSERT_EQ (::mkfifo (leaderFile.getFullPathName().toRawUTF8(), 0600), 0);
        EXPECT_FALSE (follower.coordinator.readLeaderFileHeader().valid);
        EXPECT_FALSE (follower.coordinator.readLeaderFile().valid);
        follower.coordinator.setMode (Mode::follower);
        pumpFor (300);
        EXPECT_TRUE (follower.applied.empty());

        // A FIFO is no obstacle to a claim either: it is replaced by the leader's file.
        Peer leader (leaderFile, "a:1");
        EXPECT_TRUE (leader.coordinator.setMode (Mode::leader));
        // The follower is still in follower mode from before the claim, so it must recover by
        // itself once a regular file takes the place of the FIFO.
        EXPECT_TRUE (pumpUntil ([&] { return ! follower.applied.empty(); }));
    }

    // The leader uses the hour-long timing so that the test decides when a write happens; with
    // ordinary heartbeats, the exact counts below would depend on how fast the machine runs.
    TEST_F (LeaderFile, TheFollowerAppliesEachNewWriteOfALiveLeaderOnce)
    {
        Peer leader (leaderFile, "a:1", beatingOnlyWhenTold()), follower (leaderFile, "f:1");
        ASSERT_TRUE (leader.coordinator.setMode (Mode::leader));
        ASSERT_TRUE (follower.coordinator.setMode (Mode::follower));

        ASSERT_TRUE (pumpUntil ([&] { return follower.applied.size() == 1; }));
        EXPECT_EQ (follower.applied[0].payload["progression"].toString(), "C G");
        EXPECT_EQ (follower.applied[0].activeSectionIndex, 0);

        pumpFor (350);
        EXPECT_EQ (follower.applied.size(), 1u) << "an unchanged file is not applied again";

        SharedSnapshot edited { 1, jsonOf ("{\"progression\":\"Dm7 G7\"}"), {} };
        // Replaces the last published snapshot too, so the heartbeat further down repeats this
        // edit and not the snapshot from the claim.
        leader.coordinator.publishLeaderSnapshotLocked (InstanceSyncCoordinator::LastPublished::replace, &edited);
        ASSERT_TRUE (pumpUntil ([&] { return follower.applied.size() == 2; }));
        EXPECT_EQ (follower.applied[1].payload["progression"].toString(), "Dm7 G7");
        EXPECT_EQ (follower.applied[1].activeSectionIndex, 1);

        // The beat changes the stamp but not the payload. The follower applies it as a new write,
        // yet its reader reuses the parsed object, which the address comparison proves.
        leader.coordinator.timerCallback();
        ASSERT_TRUE (pumpUntil ([&] { return follower.applied.size() == 3; }));
        EXPECT_EQ (follower.applied[2].payload.getDynamicObject(), follower.applied[1].payload.getDynamicObject())
            << "a heartbeat hands over the same payload object";
    }

    TEST_F (LeaderFile, ALiveLeaseRefusesAClaimUntilItIsForcedAndThenTheOldLeaderStepsDown)
    {
        Peer first (leaderFile, "a:1"), second (leaderFile, "b:2");
        ASSERT_TRUE (first.coordinator.setMode (Mode::leader));

        // A refused claim leaves the coordinator as it was: off, without a timer and with no mode
        // reported. The list of reported modes checked below therefore holds the forced take-over
        // alone.
        EXPECT_FALSE (second.coordinator.setMode (Mode::leader));
        EXPECT_EQ (second.coordinator.getMode(), Mode::off);
        EXPECT_FALSE (second.coordinator.isTimerRunning());

        ASSERT_TRUE (second.coordinator.takeOverLeadership());
        EXPECT_EQ (second.coordinator.getMode(), Mode::leader);
        EXPECT_EQ (second.reported, std::vector<Mode> ({ Mode::leader }));

        // The old leader learns of its loss only when it beats. It must find the other id in the
        // file and step down instead of writing over it, otherwise two leaders would take turns
        // overwriting each other.
        first.coordinator.timerCallback();
        EXPECT_EQ (first.coordinator.getMode(), Mode::off);
        EXPECT_EQ (first.reported, std::vector<Mode> ({ Mode::leader, Mode::off }));
        EXPECT_FALSE (first.coordinator.isTimerRunning());
        EXPECT_EQ (first.coordinator.readLeaderFile().leaderId, "b:2");

        // Leaving gives up only a file of one's own.
        first.coordinator.leaveLeader();
        EXPECT_TRUE (leaderFile.existsAsFile());
        // The counterpart to the check above: the file now carries this peer's own id, so
        // switching off removes it.
        second.coordinator.setMode (Mode::off);
        EXPECT_FALSE (leaderFile.exists());
    }

    TEST_F (LeaderFile, AStaleLeaseIsIgnoredByFollowersAndClaimedWithoutForce)
    {
        // create also makes the missing parent folders, which replaceWithText needs for its write.
        ASSERT_TRUE (leaderFile.create());
        // Stamped 20 seconds ago with a lease that ended 10 seconds ago. The text is well formed,
        // so only the expired lease can make the follower ignore it.
        ASSERT_TRUE (leaderFile.replaceWithText (leaderText ("gone:1", now - 20000, now - 10000)));

        Peer follower (leaderFile, "f:1"), claimer (leaderFile, "c:3");
        follower.coordinator.setMode (Mode::follower);
        pumpFor (300);
        EXPECT_TRUE (follower.applied.empty());

        EXPECT_TRUE (claimer.coordinator.setMode (Mode::leader));
        EXPECT_EQ (claimer.coordinator.readLeaderFile().leaderId, "c:3");

        // A leader whose file vanished writes it again at its next beat.
        ASSERT_TRUE (leaderFile.deleteFile());
        // A missing file does not count as a lost lead; only a file naming another leader makes
        // one step down.
        claimer.coordinator.timerCallback();
        EXPECT_EQ (claimer.coordinator.readLeaderFile().leaderId, "c:3");
        EXPECT_EQ (claimer.coordinator.getMode(), Mode::leader);
    }

    // The rows run in order against one follower and depend on what it applied last. After x:1 at
    // now, the stamps now and now - 1 are refused and now + 1 is taken. y:2 is then applied
    // although its stamp is 5000 ms older, because stamps are compared only within one leader. The
    // last three rows use ids and newer stamps that would otherwise pass, so the own id, the
    // expired lease or the invalid flag alone must refuse them.
    TEST_F (LeaderFile, WhichFilesAFollowerApplies)
    {
        Peer follower (leaderFile, "f:1");
        follower.coordinator.setMode (Mode::follower);
        const auto payload = jsonOf ("{}");

        const struct
        {
            const char* label;
            InstanceSyncCoordinator::LeaderFile file;
            bool applied;
        } steps[] = {
            { "a live leader", { true, "x:1", now, liveLeaseUntil, 0, payload }, true },
            { "the same write again", { true, "x:1", now, liveLeaseUntil, 0, payload }, false },
            { "an older write of that leader", { true, "x:1", now - 1, liveLeaseUntil, 0, payload }, false },
            { "a newer write", { true, "x:1", now + 1, liveLeaseUntil, 0, payload }, true },
            { "a new leader with an older stamp", { true, "y:2", now - 5000, liveLeaseUntil, 0, payload }, true },
            { "its own run id", { true, "f:1", now + 10, liveLeaseUntil, 0, payload }, false },
            { "an expired lease", { true, "z:3", now + 10, now - 1, 0, payload }, false },
            { "an invalid file", { false, "w:4", now + 10, liveLeaseUntil, 0, payload }, false },
        };

        for (const auto& step : steps)
        {
            SCOPED_TRACE (step.label);
            const auto before = follower.applied.size();
            // Called directly, without the file or the message loop, so each step changes the
            // count by its own result alone.
            follower.coordinator.applyLeaderFileToFollower (step.file);
            EXPECT_EQ (follower.applied.size() - before, step.applied ? 1u : 0u);
        }
    }

    TEST_F (LeaderFile, SwitchingOffDuringAParseDropsItsResult)
    {
        ASSERT_TRUE (leaderFile.create());
        ASSERT_TRUE (leaderFile.replaceWithText (leaderText ("x:1", now, liveLeaseUntil)));

        Peer follower (leaderFile, "f:1");
        follower.coordinator.setMode (Mode::follower);
        // No messages are pumped between the two mode changes, so a result from the first can
        // arrive only during the pumping below, when the follower is already off.
        follower.coordinator.setMode (Mode::off);
        pumpFor (300);
        EXPECT_TRUE (follower.applied.empty());

        // The file has not changed since the dropped read. It must still be applied now, so a
        // dropped result may not be remembered as already seen.
        follower.coordinator.setMode (Mode::follower);
        EXPECT_TRUE (pumpUntil ([&] { return follower.applied.size() == 1; }));
    }
}

namespace
{
    // Repeats the claim, follow and take-over steps against a real second process, where nothing
    // but the file connects the two sides.
    TEST (LeaderFileAcrossProcesses, AnotherProcessLeadsThisOneFollowsAndThenTakesOver)
    {
        ScopedAppDataFolder appData;
        const auto leaderFile = appData.getFolder().getChildFile ("VARNIK/Cadrelle/leader-sync.json");

        // The peer leads until it loses the lead; its time runs out only for a test that failed.
        StoppableChildProcess peer ({ CADRELLE_LEADER_PEER, leaderFile.getFullPathName(), "peer:1", "Em C G D", "100", "600" });
        ASSERT_TRUE (peer.hasStarted());

        Peer follower (leaderFile, "test:2");
        // Waits for the file to name the peer, not merely for the process to start, since the
        // refusal below depends on its claim being in place. Starting a process can be slow, hence
        // the longer limit.
        ASSERT_TRUE (pumpUntil ([&] { return follower.coordinator.readLeaderFileHeader().leaderId == "peer:1"; }, TestWaits::patientChildProcessMs));

        // While the other process leads, an unforced claim is refused.
        Peer claimer (leaderFile, "test:3");
        EXPECT_FALSE (claimer.coordinator.setMode (Mode::leader));

        follower.coordinator.setMode (Mode::follower);
        ASSERT_TRUE (pumpUntil ([&] { return ! follower.applied.empty(); }));
        EXPECT_EQ (follower.applied[0].payload["progression"].toString(), "Em C G D");

        // Goes straight from following to leading by force, since the peer's lease is still live
        // and an ordinary claim would be refused.
        ASSERT_TRUE (follower.coordinator.takeOverLeadership());
        // Expecting the exact code 3 tells a peer that lost the lead from one that ended in
        // another way.
        EXPECT_EQ (peer.waitForExit(), std::optional<int> (3)) << "the peer saw the take-over at its next heartbeat";
        // Read after the peer has exited, so it also shows that the loser did not delete or
        // overwrite the new leader's file on its way out.
        EXPECT_EQ (follower.coordinator.readLeaderFile().leaderId, "test:2");
    }
}
