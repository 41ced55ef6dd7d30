/*
 * Checks that varnik::replaceOwnerOnlyFile swaps in a new file readable by its owner only,
 * whatever stood at the target, and that it reports how far it got. The first test walks through
 * the states a target can be in; the second lets a thread look for temporary files while the main
 * thread writes. Both work in a ScratchFolder of their own.
 */
#include "io/OwnerOnlyFiles.h"
#include "ScratchFolder.h"
#include "TestWaits.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <thread>

using varnik::OwnerOnlyReplace;

namespace
{
    /** Permission bits of the path itself, not of what a link points at; -1 when it is missing. */
    int modeOf (const juce::File& file)
    {
        // The mask drops the file type that st_mode also carries, leaving the permissions and the
        // set-id and sticky bits.
        struct stat info {};
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    }

    /** Sets the process umask for its lifetime. */
    struct ScopedUmask
    {
        // umask returns the mask it replaces, so one call both sets and saves. The mask belongs to
        // the whole process, other threads included.
        explicit ScopedUmask (mode_t mask) : previous (::umask (mask)) {}
        ~ScopedUmask() { ::umask (previous); }
        const mode_t previous;
    };
}

TEST (OwnerOnlyFiles, ReplacesWhatIsAtTheTargetAndNeverWhatALinkPointsAt)
{
    const ScratchFolder scratch;
    const auto folder = scratch.base.getChildFile ("out");
    const auto target = folder.getChildFile ("settings.json");
    const auto victim = scratch.base.getChildFile ("victim.json");
    const auto text = juce::String::fromUTF8 ("new \xf0\x9f\x8e\xb9");

    const struct
    {
        const char* name;
        // Puts the target into the state under test. It runs after the folder and the victim are
        // made, since the links and files need both.
        std::function<void()> arrange;
        OwnerOnlyReplace expected;
    } cases[] = {
        { "no file yet", [] {}, OwnerOnlyReplace::replaced },
        { "an older file", [&] { target.replaceWithText ("old"); }, OwnerOnlyReplace::replaced },
        { "a link to another file", [&] { victim.createSymbolicLink (target, false); }, OwnerOnlyReplace::replaced },
        { "a dangling link", [&] { victim.getSiblingFile ("missing").createSymbolicLink (target, false); }, OwnerOnlyReplace::replaced },
        { "a folder with content", [&] { target.getChildFile ("inner").create(); }, OwnerOnlyReplace::notPublished },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (folder.createDirectory());
        // Written anew for every case, so damage done in one cannot show up in the next.
        ASSERT_TRUE (victim.replaceWithText ("keep"));
        c.arrange();

        EXPECT_EQ (varnik::replaceOwnerOnlyFile (target, text), c.expected);
        EXPECT_EQ (victim.loadFileAsString(), "keep");
        // Names that start with a dot are hidden here, so equal counts with and without hidden
        // files mean no such file stayed behind.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
                   folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*")) << "no temporary file is left";

        if (c.expected == OwnerOnlyReplace::replaced)
        {
            // The link itself must be gone: writing through it would have changed the victim and
            // left the link in place.
            EXPECT_FALSE (target.isSymbolicLink());
            EXPECT_EQ (modeOf (target), 0600);
            EXPECT_EQ (target.loadFileAsString(), text);
        }

        // Clears the target for the next case; after the last one it also leaves the folder
        // missing, which the check below the loop relies on.
        ASSERT_TRUE (folder.deleteRecursively());
    }

    EXPECT_EQ (varnik::replaceOwnerOnlyFile (folder.getChildFile ("a.json"), "x"), OwnerOnlyReplace::notStaged) << "the folder is not made";
    EXPECT_FALSE (folder.exists());
}

TEST (OwnerOnlyFiles, TheTemporaryFileIsNeverReadableByOthers)
{
    const ScratchFolder scratch;
    const auto target = scratch.base.getChildFile ("big.json");
    // Four mebibytes keep a write going long enough for the watcher to see its temporary file.
    const auto text = juce::String::repeatedString ("x", 4 * 1048576);

    // The most open umask, so only the writer itself keeps others out.
    const ScopedUmask openUmask (0);
    std::atomic<bool> writing { true };
    std::atomic<int> sightings { 0 }, readableByOthers { 0 };

    std::thread watcher ([&]
    {
        while (writing)
        {
            for (const auto& file : scratch.base.findChildFiles (juce::File::findFiles, false, ".*"))
            {
                // A file can vanish between the listing and this look, which gives -1 and is no
                // sighting.
                if (const auto mode = modeOf (file); mode >= 0)
                {
                    ++sightings;
                    // 077 covers the rights of group and others: 0600 leaves 0, while 0644 would
                    // leave 044.
                    readableByOthers += (mode & 077) != 0 ? 1 : 0;
                }
            }
        }
    });

    // Until the watcher has caught enough temporary files, however little time a loaded
    // machine gives it; a failed write ends the loop, as the watcher must be joined first.
    const auto start = juce::Time::getMillisecondCounter();
    auto replaced = true;

    // The unsigned difference stays right even if the millisecond counter wraps round.
    while (replaced && sightings < 20 && juce::Time::getMillisecondCounter() - start < (juce::uint32) TestWaits::patientMs)
        replaced = varnik::replaceOwnerOnlyFile (target, text) == OwnerOnlyReplace::replaced;

    // Stop and join come before the ASSERT, which returns from the test on failure; destroying a
    // thread that is still joinable ends the process.
    writing = false;
    watcher.join();

    ASSERT_TRUE (replaced);
    EXPECT_EQ (readableByOthers, 0);
    EXPECT_EQ (modeOf (target), 0600);

    // Without a sighting the zero count above proves nothing, so the test counts as skipped, not
    // passed.
    if (sightings == 0)
        GTEST_SKIP() << "the watcher never caught a temporary file";
}
