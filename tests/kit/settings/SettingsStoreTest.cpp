/*
 * Exercises the settings store against real files: what a read gives for a given file text, the
 * exact text a write leaves, and what happens when a write can't go through. The file tests build
 * a ScratchStore, plant raw text, call a store on it and compare the file afterwards. The
 * two-process tests start this same binary again through ChildProcessRun, which hands over a role
 * and the base folder in environment variables; the child then either writes keys or holds the
 * lock. Parent and child keep in step through the stored keys or through marker files in the base
 * folder.
 */
#include "TestWaits.h"
#include "io/ScopedAppDataFolder.h"
#include "io/ScratchFolder.h"
#include "kit/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <thread>

using varnik::SettingsStore;

namespace
{
    constexpr const char* settingsFolder = "VARNIK/Cadrelle";

    /** A scratch base folder, so each test starts with no settings file. */
    struct ScratchStore : ScratchFolder
    {
        SettingsStore store() const { return SettingsStore (settingsFolder, base); }
        juce::File settingsFile() const { return store().getSettingsFile(); }
        // The text goes in without passing through a SettingsStore, so a test can plant broken
        // JSON or a top level that is no object.
        void write (const juce::String& text) const { writeSettings (settingsFolder, text); }
    };

    /** The lock-name hash as the maker's other products compute it: ×101 plus each code point. */
    juce::String referenceLockName (const juce::String& path)
    {
        // Unsigned arithmetic wraps at 64 bits, so a long path overflows with a defined result.
        // For "abc" the steps are 97, then 97 * 101 + 98 = 9895, then 9895 * 101 + 99 = 999494,
        // which is f4046 in hex.
        juce::uint64 hash = 0;

        for (auto p = path.getCharPointer(); ! p.isEmpty();)
            hash = hash * 101 + (juce::uint64) p.getAndAdvance();

        // A 64-bit value needs at most sixteen hex digits, and the last place holds the
        // terminator. No leading zeros are written, so smaller hashes give shorter names.
        char digits[17] {};
        std::snprintf (digits, sizeof (digits), "%llx", (unsigned long long) hash);
        return "varnik-settings-" + juce::String (digits);
    }

    juce::StringArray legacyNames() { return { "telemetry.json", "update-check.json", "ui_scale.json" }; }

    void createLegacyFiles (const juce::File& productFolder)
    {
        productFolder.createDirectory();

        for (const auto& name : legacyNames())
            productFolder.getChildFile (name).replaceWithText ("{\"consent\": true}");
    }

    int legacyFilesLeft (const juce::File& productFolder)
    {
        int left = 0;

        for (const auto& name : legacyNames())
            left += productFolder.getChildFile (name).existsAsFile() ? 1 : 0;

        return left;
    }

    /** Runs this test binary again as a child that plays another process on the same file. */
    class ChildProcessRun
    {
    public:
        // Both variables are set by the initialisers, before the body starts the child, since the
        // child takes its environment at launch and reads them with getenv.
        ChildProcessRun (const char* role, const juce::File& base)
            : roleVariable ("CADRELLE_SETTINGS_CHILD_ROLE", role)
            , folderVariable ("CADRELLE_SETTINGS_CHILD_BASE", base.getFullPathName().toRawUTF8())
        {
            // The child runs its one test whichever share of the list this process runs.
            const ScopedEnvironmentVariable noShardIndex ("GTEST_SHARD_INDEX", nullptr);
            const ScopedEnvironmentVariable noShardCount ("GTEST_TOTAL_SHARDS", nullptr);

            const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
            // gtest skips a test whose name begins with DISABLED_ unless told otherwise, which
            // keeps the child body out of a normal run. The filter limits the child to that one
            // test, so it can't go on to start children of its own.
            started = child.start (juce::StringArray { self.getFullPathName(),
                                                       "--gtest_also_run_disabled_tests",
                                                       "--gtest_filter=SettingsStoreChildProcess.DISABLED_PlaysAnotherProcess" },
                                   juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
        }

        // False covers three cases: the child never started, it was still running at the timeout,
        // or it ended with a non-zero code, which is how gtest reports a failed assertion.
        bool finishedWell (int timeoutMs = TestWaits::patientChildProcessMs)
        {
            if (! started || ! child.waitForProcessToFinish (timeoutMs))
                return false;

            return child.getExitCode() == 0;
        }

        bool started = false;

    private:
        const ScopedEnvironmentVariable roleVariable;
        const ScopedEnvironmentVariable folderVariable;
        juce::ChildProcess child;
    };

    constexpr int keysPerWriter = 100;

    /** A write that loses the bounded wait for the lock (another process held it long, as on a
        loaded machine) reports false and changes nothing; a writer that must store the value
        tries again. Lost keys show as values missing at the end, never as a false here. */
    bool setPropertyUntilStored (const SettingsStore& store, const juce::Identifier& section, const juce::Identifier& key, const juce::var& value)
    {
        // The limit makes a write that can never succeed end in false instead of looping for ever.
        for (int attempt = 0; attempt < 100; ++attempt)
            if (store.setProperty (section, key, value))
                return true;

        return false;
    }

    /** How long the holding child keeps the lock at most, waiting for the parent's release. */
    constexpr int childHoldsAtMostMs = TestWaits::patientChildProcessMs;

    bool waitForFile (const juce::File& file, int timeoutMs)
    {
        return TestWaits::sleepUntil ([&file] { return file.exists(); }, timeoutMs);
    }
}

// Not a test of its own: the body of the child process the tests below start.
TEST (SettingsStoreChildProcess, DISABLED_PlaysAnotherProcess)
{
    const juce::String role = std::getenv ("CADRELLE_SETTINGS_CHILD_ROLE");
    const juce::File base (juce::String (std::getenv ("CADRELLE_SETTINGS_CHILD_BASE")));
    const SettingsStore store (settingsFolder, base);

    if (role == "write")
    {
        for (int i = 0; i < keysPerWriter; ++i)
            ASSERT_TRUE (setPropertyUntilStored (store, "child", "k" + juce::String (i), i));
    }
    else if (role == "hold")
    {
        // The name comes from the store, so this is the very lock the parent's store asks for. It
        // is given up when the object goes out of scope, after the wait for the release file.
        juce::InterProcessLock lock (store.getLockName());
        ASSERT_TRUE (lock.enter (5000));
        // Made only once the lock is held, so a parent that sees the marker can rely on the lock
        // being taken.
        base.getChildFile ("held").create();
        ASSERT_TRUE (waitForFile (base.getChildFile ("release"), childHoldsAtMostMs));
    }
}

// Each case plants a text, reads once, changes once and compares the whole file text, so key order
// and spacing count as well as values. A top level or a section of the wrong kind gives way to the
// object a write needs. "schema": 1 is added at the end when absent but keeps its place when
// present, and a refused change leaves the text alone without even adding it.
TEST (SettingsStore, FileCasesReadAndWriteTheExactForm)
{
    struct Case
    {
        const char* name;
        std::optional<juce::String> initial;
        std::function<juce::var (const SettingsStore&)> read;
        juce::var expectedRead;
        std::function<bool (const SettingsStore&)> change;
        bool expectedResult;
        juce::String expectedText;
    };

    const auto getUi = [] (const SettingsStore& s) { return s.getSection ("ui"); };
    const auto getTheme = [] (const SettingsStore& s) { return s.getProperty ("ui", "theme"); };
    // The fallback 1.0 is what the text "1.5" and the boolean true are expected to read as, since
    // neither is a number; the integer 2 reads as 2.0.
    const auto getScale = [] (const SettingsStore& s) { return juce::var (s.getDoubleProperty ("ui", "scale", 1.0)); };
    const auto setScale = [] (const SettingsStore& s) { return s.setProperty ("ui", "scale", 1.25); };
    const auto setOpenGL = [] (const SettingsStore& s) { return s.setProperty ("ui", "openGL", true); };
    const auto updateTheme = [] (const SettingsStore& s) { return s.updateSection ("ui", [] (juce::DynamicObject& ui) { ui.setProperty ("theme", "dracula"); }); };

    const Case cases[] = {
        { "no file", std::nullopt, getScale, 1.0, setScale, true, R"({"ui": {"scale": 1.25}, "schema": 1})" },
        { "top level an array", "[1, 2]", getUi, {}, setOpenGL, true, R"({"ui": {"openGL": true}, "schema": 1})" },
        { "ui a number", R"({"ui": 3, "telemetry": {"a": 1}})", getTheme, {}, updateTheme, true,
          R"({"ui": {"theme": "dracula"}, "telemetry": {"a": 1}, "schema": 1})" },
        { "scale as text", R"({"ui": {"scale": "1.5"}})", getScale, 1.0, setScale, true, R"({"ui": {"scale": 1.25}, "schema": 1})" },
        { "scale as a boolean", R"({"ui": {"scale": true}})", getScale, 1.0, setOpenGL, true,
          R"({"ui": {"scale": true, "openGL": true}, "schema": 1})" },
        { "scale an integer", R"({"ui": {"scale": 2}})", getScale, 2.0, setScale, true, R"({"ui": {"scale": 1.25}, "schema": 1})" },
        { "schema and other sections keep their places", R"({"schema": 1, "updates": {"b": [1, "x"]}, "ui": {"scale": 2.5}})", getTheme, {}, updateTheme, true,
          R"({"schema": 1, "updates": {"b": [1, "x"]}, "ui": {"scale": 2.5, "theme": "dracula"}})" },
        { "a section that is not an object", R"({"ui": {}})", getTheme, {}, [] (const SettingsStore& s) { return s.setSection ("telemetry", 3); }, false, R"({"ui": {}})" },
        { "an empty update callback", R"({"ui": {}})", getTheme, {}, [] (const SettingsStore& s) { return s.updateSection ("ui", nullptr); }, false, R"({"ui": {}})" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const ScratchStore scratch;

        if (c.initial)
            scratch.write (*c.initial);

        const auto store = scratch.store();
        const auto read = c.read (store);

        // An expected value left as {} is void, and is checked with isVoid instead of by
        // comparison.
        if (c.expectedRead.isVoid())
        {
            EXPECT_TRUE (read.isVoid()) << juce::JSON::toString (read, true);
        }
        else
        {
            EXPECT_EQ (read, c.expectedRead);
        }

        EXPECT_EQ (c.change (store), c.expectedResult);
        EXPECT_EQ (scratch.settingsFile().loadFileAsString(), c.expectedText);

        struct stat info {};
        ASSERT_EQ (::stat (scratch.settingsFile().getFullPathName().toRawUTF8(), &info), 0);

        // A refused change leaves the planted file, whose mode this test makes no claim about. The
        // mask 0777 drops the file-type bits so that only the permissions are compared.
        if (c.expectedResult)
        {
            EXPECT_EQ (info.st_mode & 0777, 0600u) << "settings are the owner's alone";
        }
    }
}

TEST (SettingsStore, EmptyFolderTouchesNothing)
{
    const ScratchStore scratch;
    // With an empty folder name the path is still formed, directly under the base, but reads give
    // void or the default and writes return false.
    const SettingsStore store ({}, scratch.base);

    EXPECT_EQ (store.getSettingsFile(), scratch.base.getChildFile ("settings.json"));
    EXPECT_TRUE (store.getSection ("ui").isVoid());
    EXPECT_EQ (store.getDoubleProperty ("ui", "scale", 0.75), 0.75);
    EXPECT_FALSE (store.setProperty ("ui", "scale", 2.0));
    EXPECT_FALSE (store.setSection ("ui", juce::var (new juce::DynamicObject())));
    EXPECT_FALSE (store.updateSection ("ui", [] (juce::DynamicObject&) {}));
    EXPECT_EQ (scratch.base.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST (SettingsStore, DefaultBaseIsTheApplicationDataFolder)
{
    const ScopedAppDataFolder appData;
    const SettingsStore store (settingsFolder);

    EXPECT_EQ (store.getSettingsFile(), appData.getFolder().getChildFile ("VARNIK/Cadrelle/settings.json"));
    EXPECT_EQ (SettingsStore ("VARNIK\\Cadrelle//").getSettingsFile(), store.getSettingsFile());
}

TEST (SettingsStore, LockNameHashesTheFullPathAsOtherProductsDo)
{
    EXPECT_EQ (referenceLockName ("abc"), "varnik-settings-f4046");

    bool sawTopBitSet = false;

    for (const auto* product : { "VARNIK/Cadrelle", "VARNIK/Korvu", "VARNIK/Melvar", "A", "some/much/longer/product/folder/name" })
    {
        const SettingsStore store (product, juce::File ("/tmp/base"));
        const auto expected = referenceLockName (store.getSettingsFile().getFullPathName());
        EXPECT_EQ (store.getLockName(), expected) << product;
        // A store made for another product has to get the same name, or two programs writing one
        // file would take different locks and could overwrite each other's keys.
        EXPECT_EQ (SettingsStore::ofOtherProduct (product, juce::File ("/tmp/base")).getLockName(), expected);
        sawTopBitSet = sawTopBitSet || expected.length() == juce::String ("varnik-settings-").length() + 16;
    }

    EXPECT_TRUE (sawTopBitSet) << "a negative hash prints as sixteen digits";
}

// Three writes in turn: one through ofOtherProduct succeeds and leaves the legacy files, an own
// one fails and leaves them, and an own one succeeds and removes all three.
TEST (SettingsStore, LegacyFilesGoOnlyAfterOwnSuccessfulWrites)
{
    const ScratchStore scratch;
    const auto productFolder = scratch.settingsFile().getParentDirectory();
    createLegacyFiles (productFolder);

    // Another product's folder may hold that product's consent in them.
    EXPECT_TRUE (SettingsStore::ofOtherProduct (settingsFolder, scratch.base).setProperty ("ui", "theme", "dracula"));
    EXPECT_EQ (legacyFilesLeft (productFolder), 3);

    // A directory in the way of the settings file makes the replacement fail.
    scratch.settingsFile().deleteFile();
    // Creating the inner file makes settings.json a folder, and one that isn't empty, so a rename
    // can't replace it.
    scratch.settingsFile().getChildFile ("blocker").create();
    EXPECT_FALSE (scratch.store().setProperty ("ui", "scale", 1.5));
    EXPECT_EQ (legacyFilesLeft (productFolder), 3);
    scratch.settingsFile().deleteRecursively();

    EXPECT_TRUE (scratch.store().setProperty ("ui", "scale", 1.5));
    EXPECT_EQ (legacyFilesLeft (productFolder), 0);
}

TEST (SettingsStore, WriteFailsWhereThePathIsAFile)
{
    const ScratchStore scratch;
    scratch.base.getChildFile ("VARNIK").replaceWithText ("not a folder");

    EXPECT_FALSE (scratch.store().setProperty ("ui", "scale", 1.5));
    EXPECT_TRUE (scratch.store().getSection ("ui").isVoid());
    EXPECT_EQ (scratch.base.getChildFile ("VARNIK").loadFileAsString(), "not a folder");
}

TEST (SettingsStore, UnreadableFileGivesDefaultsAndIsKeptBesideTheNewOne)
{
    const ScratchStore scratch;
    const auto unreadable = scratch.settingsFile().getSiblingFile ("settings.json.unreadable");

    // The JSON breaks off after a comma, so the theme in it reads as void, yet a write still
    // succeeds once the old text has been set aside.
    scratch.write (R"({"ui": {"theme": "dracula", )");
    EXPECT_TRUE (scratch.store().getProperty ("ui", "theme").isVoid());
    EXPECT_TRUE (scratch.store().setProperty ("ui", "scale", 1.5));
    EXPECT_EQ (unreadable.loadFileAsString(), R"({"ui": {"theme": "dracula", )");
    EXPECT_EQ (scratch.store().getDoubleProperty ("ui", "scale", 1.0), 1.5);

    // Only the newest unreadable content is kept.
    scratch.write ("[\"second\"]");
    // The planted text parses, but its top level is an array, so it counts as unreadable too and
    // takes the place of the earlier copy.
    EXPECT_TRUE (scratch.store().setProperty ("ui", "scale", 2.0));
    EXPECT_EQ (unreadable.loadFileAsString(), "[\"second\"]");

    // A readable file is never copied aside.
    unreadable.deleteFile();
    EXPECT_TRUE (scratch.store().setProperty ("ui", "scale", 2.5));
    EXPECT_FALSE (unreadable.exists());
}

TEST (SettingsStore, ConcurrentThreadsLoseNoKey)
{
    const ScratchStore scratch;
    constexpr int writers = 4;
    // Four threads store 100 keys each in a section of their own, 400 in all. Every thread has its
    // own store, so the protection has to work between store objects: a write that read the file
    // before another's write and saved after it would drop that key.
    std::vector<std::thread> threads;

    for (int w = 0; w < writers; ++w)
        threads.emplace_back ([&scratch, w]
        {
            const auto store = scratch.store();

            for (int i = 0; i < keysPerWriter; ++i)
                store.setProperty (juce::Identifier ("writer" + juce::String (w)), "k" + juce::String (i), i);
        });

    for (auto& thread : threads)
        thread.join();

    for (int w = 0; w < writers; ++w)
        for (int i = 0; i < keysPerWriter; ++i)
            EXPECT_EQ (scratch.store().getProperty (juce::Identifier ("writer" + juce::String (w)), "k" + juce::String (i)), juce::var (i));
}

TEST (SettingsStore, TwoProcessesWritingAtOnceLoseNoKey)
{
    const ScratchStore scratch;
    ChildProcessRun child ("write", scratch.base);
    ASSERT_TRUE (child.started);

    // Start once the child writes, so the two really overlap.
    ASSERT_TRUE (TestWaits::sleepUntil ([&scratch] { return ! scratch.store().getProperty ("child", "k0").isVoid(); }, TestWaits::patientChildProcessMs))
        << "the child writes";

    for (int i = 0; i < keysPerWriter; ++i)
        EXPECT_TRUE (setPropertyUntilStored (scratch.store(), "parent", "k" + juce::String (i), i));

    // Has to come before the check, since the child may still be writing when the parent's loop
    // ends.
    ASSERT_TRUE (child.finishedWell());

    for (const auto* section : { "parent", "child" })
        for (int i = 0; i < keysPerWriter; ++i)
            EXPECT_EQ (scratch.store().getProperty (section, "k" + juce::String (i)), juce::var (i)) << section << " k" << i;
}

TEST (SettingsStore, LockHeldByAnotherProcessFailsTheWriteWithinTheBound)
{
    const ScratchStore scratch;
    scratch.write (R"({"ui": {"scale": 1.5}})");

    ChildProcessRun child ("hold", scratch.base);
    ASSERT_TRUE (child.started);
    // Without this wait the write below could run before the child has the lock, and succeed.
    ASSERT_TRUE (waitForFile (scratch.base.getChildFile ("held"), TestWaits::patientChildProcessMs));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (scratch.store().setProperty ("ui", "scale", 2.0));
    // Taken before the read on the next line, which meets the same lock, so that only the write is
    // timed.
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_TRUE (scratch.store().getSection ("ui").isVoid()) << "a read not let in gives void";

    // JUCE counts the wait in whole milliseconds, so it may give up a fraction of one early.
    EXPECT_GE (elapsed, SettingsStore::interprocessLockWaitMs - 2) << "the write waits before it gives up";
    EXPECT_LT (elapsed, childHoldsAtMostMs / 2) << "a write may not wait for as long as the other process holds the lock";
    EXPECT_EQ (scratch.settingsFile().loadFileAsString(), R"({"ui": {"scale": 1.5}})");

    // Lets the child leave its wait and drop the lock; the last write shows that the earlier
    // failure has no lasting effect.
    scratch.base.getChildFile ("release").create();
    ASSERT_TRUE (child.finishedWell());
    EXPECT_TRUE (scratch.store().setProperty ("ui", "scale", 2.0));
}
