/*
 * Checks the small JSON file with which a running instance announces itself in a shared folder:
 * its exact text and permissions, when its content stamp moves, which leftovers the start sweep
 * deletes, and that it goes away with its owner. The fixture feeds the publisher through two
 * callbacks, start() sweeps the folder and writes the first version, publish() takes later
 * snapshots, and the tests read the result back from disk. The last two tests drive a whole
 * processor instead, whose edits and host loads reach the file while the message loop runs.
 */
#include "sync/SharedStatePublisher.h"

#include "TestWaits.h"
#include "io/ScopedAppDataFolder.h"
#include "io/UntrustedJson.h"
#include "processor/CadrelleProcessor.h"
#include "sync/InstanceSync.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    using InstanceSync::Mode;
    using InstanceSync::SharedSnapshot;
    using InstanceSync::SharedStatePublisher;

    // Malformed JSON parses to a void var, so a typo in a test payload would act like a payload
    // that is not an object. The default index is 1 rather than 0, so it shows in the file as a
    // value that was really passed on.
    SharedSnapshot snapshotOf (const juce::String& payloadJson, int index = 1)
    {
        return { index, juce::JSON::parse (payloadJson), {} };
    }

    // The member order matters: the folder path comes from appData and the publisher takes that
    // path, so both must be built before it. The publisher is destroyed first, while the snapshot
    // its callback reads still exists.
    class PresenceFile : public ::testing::Test
    {
    protected:
        PresenceFile()
        {
            publisher.provideSnapshot = [this] { return offered; };
            publisher.provideMode = [] { return Mode::follower; };
        }

        juce::var read() const { return varnik::parseUntrustedJson (publisher.getFile().loadFileAsString()); }
        // A missing key gives a void var, which casts to 0. An expected 0 therefore does not prove
        // that the key is there; the comparison of the full text in the first test does.
        juce::int64 field (const char* key) const { return (juce::int64) read()[key]; }

        ScopedAppDataFolder appData;
        const juce::File folder = appData.getFolder().getChildFile ("VARNIK/Cadrelle/shared");
        SharedSnapshot offered = snapshotOf (R"({"progression":"C, G: Am"})");
        SharedStatePublisher publisher { folder, "0123abcd:4567ef" };
    };

    TEST_F (PresenceFile, IsNamedAfterTheRunIdAndWrittenCompactWithItsKeysInOrder)
    {
        // Taken before the start, so the stamp in the file can be equal to it but not older.
        const auto before = juce::Time::currentTimeMillis();
        publisher.start();

        EXPECT_EQ (publisher.getFile().getFileName(), "0123abcd-4567ef.json");
        // The stamp cannot be predicted, so it is read back and the expected text is built around
        // it. With an update at 5000 the lease must run until 15000.
        const auto updated = field ("updatedAtMs");
        EXPECT_GE (updated, before);
        // Comparing the whole text pins the key order and the absence of blanks, which a parsed
        // comparison would miss. The content stamp is 0 because the first write does not count as
        // a change.
        EXPECT_EQ (publisher.getFile().loadFileAsString(),
                   "{\"schemaVersion\":1,\"instanceId\":\"0123abcd:4567ef\",\"syncMode\":\"Follower\",\"updatedAtMs\":" + juce::String (updated)
                       + ",\"leaseUntilMs\":" + juce::String (updated + 10000)
                       + ",\"contentChangedAtMs\":0,\"activeSectionIndex\":1,\"payload\":{\"progression\":\"C, G: Am\"}}");

        struct stat info {};
        ASSERT_EQ (::stat (publisher.getFile().getFullPathName().toRawUTF8(), &info), 0);
        // The mask drops the file type bits, which st_mode carries as well.
        EXPECT_EQ (info.st_mode & 0777, 0600u);
        ASSERT_EQ (::stat (folder.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 0777, 0700u);

        publisher.stop();
        EXPECT_FALSE (publisher.getFile().exists());
    }

    TEST_F (PresenceFile, ContentChangesAreStampedOnceRealAndOutsideTheHostRestoreGrace)
    {
        publisher.start();
        EXPECT_EQ (field ("contentChangedAtMs"), 0);

        const auto before = juce::Time::currentTimeMillis();
        publisher.publish (snapshotOf (R"({"progression":"Dm"})"));
        const auto changed = field ("contentChangedAtMs");
        EXPECT_GE (changed, before);
        EXPECT_LE (changed, juce::Time::currentTimeMillis());

        auto previousUpdate = field ("updatedAtMs");

        // The same payload again, many times within a few milliseconds: only the stamps move.
        for (int i = 0; i < 20; ++i)
        {
            publisher.publish (snapshotOf (R"({"progression":"Dm"})"));
            EXPECT_EQ (field ("contentChangedAtMs"), changed);
            // Strictly greater, although two publishes can fall into the same millisecond, where a
            // bare clock reading would repeat itself.
            EXPECT_GT (field ("updatedAtMs"), previousUpdate);
            previousUpdate = field ("updatedAtMs");
        }

        // Within the grace after a host restore a new payload is not the user's change.
        publisher.setContentStamp (juce::Time::currentTimeMillis());
        // The new payload still differs from the last one, so only the grace keeps the stamp where
        // it was.
        publisher.publish (snapshotOf (R"({"progression":"Em"})"));
        EXPECT_EQ (field ("contentChangedAtMs"), changed);

        // The grace counts from the time given here, and 2001 ms ago is already outside it, so the
        // next new payload is stamped again.
        publisher.setContentStamp (juce::Time::currentTimeMillis() - 2001);
        publisher.publish (snapshotOf (R"({"progression":"F"})"));
        EXPECT_GT (field ("contentChangedAtMs"), changed);

        // A payload that is not an object is not published.
        const auto writes = publisher.getWriteCount();
        // The write count shows that the file was not touched at all; equal content alone could
        // also come from a rewrite.
        publisher.publish (snapshotOf ("[1,2]"));
        EXPECT_EQ (publisher.getWriteCount(), writes);
    }

    TEST_F (PresenceFile, TheStartSweepDeletesOnlyFilesWhoseLeaseEndedOverAMinuteAgo)
    {
        // Half a minute either side of the limit: writing the files below may take seconds on a
        // loaded machine, and the sweep reads the clock only when it starts.
        const auto now = juce::Time::currentTimeMillis();
        ASSERT_TRUE (folder.createDirectory());
        // Makes the smallest text that has a lease the sweep can judge.
        const auto lease = [] (juce::int64 until) { return "{\"schemaVersion\":1,\"leaseUntilMs\":" + juce::String (until) + "}"; };

        // Only the two ".json" files whose lease ended 90 s ago go, the hidden one included. A
        // lease of 0 counts as no lease rather than as one long past, text without a readable
        // lease is kept, and another extension is left alone even with the same old lease.
        const struct
        {
            const char* name;
            juce::String text;
            bool survives;
        } cases[] = {
            { "no-lease.json", lease (0), true },
            { "ended-30s.json", lease (now - 30000), true },
            { "ended-90s.json", lease (now - 90000), false },
            { "live.json", lease (now + 5000), true },
            { "not-json.json", "presence", true },
            { "an-array.json", "[1]", true },
            { ".hidden-ended-90s.json", lease (now - 90000), false },
            { "ended-90s.txt", lease (now - 90000), true },
        };

        for (const auto& c : cases)
            ASSERT_TRUE (folder.getChildFile (c.name).replaceWithText (c.text));

        // Over 8 MiB: not read, whatever its lease.
        const auto large = folder.getChildFile ("large.json");
        // The blanks after the closing brace leave the JSON valid and the lease is 61 s old, so
        // nothing but the size keeps this file.
        ASSERT_TRUE (large.replaceWithText (lease (now - 61000) + juce::String::repeatedString (" ", 8 * 1024 * 1024)));
        // A FIFO would block a reader that opened it plainly.
        const auto fifo = folder.getChildFile ("x.json");
        ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
        // This instance's own file from before is not swept but rewritten.
        ASSERT_TRUE (publisher.getFile().replaceWithText (lease (now - 61000)));

        // Sweeps the folder and then writes the publisher's own file, so all leftovers must be in
        // place before this call.
        publisher.start();

        for (const auto& c : cases)
            EXPECT_EQ (folder.getChildFile (c.name).exists(), c.survives) << c.name;

        EXPECT_TRUE (large.exists());
        EXPECT_TRUE (fifo.exists());
        // The old text had a lease 61 s in the past, so a later one proves the rewrite.
        EXPECT_GT (field ("leaseUntilMs"), now);
    }

    TEST (PresenceFileOfAProcessor, ExistsWhileTheProcessorLivesAndGoesWithIt)
    {
        // Declared first so that it is destroyed last: the processor needs the message manager for
        // its whole life.
        const juce::ScopedJuceInitialiser_GUI juce;
        ScopedAppDataFolder appData;
        // Lives outside the inner scope, so the path can still be checked once the processor is
        // gone.
        juce::File file;

        {
            CadrelleProcessor processor;
            file = processor.getInstanceSync().getPublisher().getFile();
            EXPECT_EQ (file.getParentDirectory(), InstanceSync::CadrelleInstanceSync::defaultSharedFolder());
            EXPECT_EQ (file.getFileNameWithoutExtension(), processor.getInstanceSync().getRunId().replaceCharacter (':', '-'));
            EXPECT_TRUE (file.existsAsFile());
            EXPECT_EQ (varnik::parseUntrustedJson (file.loadFileAsString())["syncMode"].toString(), "Off");
        }

        EXPECT_FALSE (file.exists());
    }
}

namespace
{
    TEST (PresenceFileOfAProcessor, AnEditMovesTheContentStampAndAHostLoadDoesNot)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        ScopedAppDataFolder appData;
        CadrelleProcessor processor;
        const auto& sync = processor.getInstanceSync();
        const auto file = processor.getInstanceSync().getPublisher().getFile();
        // Loads the file anew on each call, so the waits below see every rewrite.
        const auto presence = [&] { return varnik::parseUntrustedJson (file.loadFileAsString()); };

        EXPECT_EQ ((juce::int64) presence()["contentChangedAtMs"], 0);

        juce::MemoryBlock otherSong;

        {
            // A second processor supplies a genuine saved state with another song. Its scope ends
            // before the edit below, so only one instance is left by then.
            CadrelleProcessor other;
            other.setProgression ("Ebmaj7 Cm7");
            other.getStateInformation (otherSong);
        }

        processor.setProgression ("Dm7 G7");
        // Waits for the text and also for the pending publish to finish, as a late rewrite could
        // otherwise follow the reading of the stamp below.
        ASSERT_TRUE (TestWaits::runMessagesUntil ([&] { return presence()["payload"]["progression"] == "Dm7 G7" && ! sync.isPublishPending(); }));
        const auto changed = (juce::int64) presence()["contentChangedAtMs"];
        EXPECT_GT (changed, 0);

        // The song differs from the edited one, so the payload does change and the stamp has a
        // reason to move unless the load is told apart from an edit.
        processor.setStateInformation (otherSong.getData(), (int) otherSong.getSize());
        ASSERT_TRUE (TestWaits::runMessagesUntil ([&] { return presence()["payload"]["progression"] == "Ebmaj7 Cm7"; }));
        EXPECT_EQ ((juce::int64) presence()["contentChangedAtMs"], changed) << "a host load is not the user's change";
    }
}
