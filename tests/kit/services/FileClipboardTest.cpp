#include "kit/services/FileClipboard.h"

#include "io/ScopedTemporaryFolder.h"
#include "platform/PlatformRecorders.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using varnik::FileClipboard;

namespace
{
    int permissionsOf (const juce::File& file)
    {
        struct stat status {};
        return ::lstat (file.getFullPathName().toRawUTF8(), &status) == 0 ? (int) (status.st_mode & 07777) : -1;
    }

    void makeOlder (const juce::File& file, int days)
    {
        const auto when = (time_t) (juce::Time::getCurrentTime().toMilliseconds() / 1000 - days * 24 * 3600);
        const utimbuf times { when, when };
        ASSERT_EQ (::utime (file.getFullPathName().toRawUTF8(), &times), 0);
    }

    juce::File exportsFolder (const ScopedTemporaryFolder& temporary)
    {
        return temporary.folder().getChildFile ("Varnik MIDI Exports");
    }

    void settleMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }
}

TEST (FileClipboard, EachExportGetsItsOwnOwnerOnlyFolderUnderTheProduct)
{
    const ScopedTemporaryFolder temporary;

    const auto first = FileClipboard::createExportDirectory ("Cadrelle");
    const auto second = FileClipboard::createExportDirectory ("Cadrelle");

    ASSERT_TRUE (first.isDirectory());
    ASSERT_TRUE (second.isDirectory());
    EXPECT_NE (first, second);
    EXPECT_EQ (first.getParentDirectory(), exportsFolder (temporary).getChildFile ("Cadrelle"));
    EXPECT_EQ (first.getFileName().length(), 32);
    EXPECT_TRUE (first.getFileName().containsOnly ("0123456789abcdef"));

    for (const auto& level : { exportsFolder (temporary), first.getParentDirectory(), first })
        EXPECT_EQ (permissionsOf (level), 0700) << level.getFullPathName();

    // A product name with nothing legal in it leaves its level out.
    EXPECT_EQ (FileClipboard::createExportDirectory ("?*").getParentDirectory(), exportsFolder (temporary));
}

TEST (FileClipboard, AFolderLevelThatIsALinkAFileOrAnotherAccountsEndsTheExport)
{
    const ScopedTemporaryFolder temporary;
    const auto elsewhere = temporary.folder().getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());

    const struct
    {
        const char* name;
        std::function<bool (const juce::File& level)> plant;
    } cases[] = {
        { "a link to a folder", [&] (const juce::File& level) { return elsewhere.createSymbolicLink (level, true); } },
        { "a file", [] (const juce::File& level) { return level.replaceWithText ("x"); } },
        { "another account's folder", [] (const juce::File& level)
          {
              // Only root can give a folder away; elsewhere the case has nothing to show.
              return ::geteuid() == 0 && level.createDirectory() && ::chown (level.getFullPathName().toRawUTF8(), 65534, 65534) == 0;
          } },
    };

    for (const auto& c : cases)
    {
        for (const auto& level : { exportsFolder (temporary), exportsFolder (temporary).getChildFile ("Cadrelle") })
        {
            exportsFolder (temporary).deleteRecursively (false);

            if (level != exportsFolder (temporary))
            {
                ASSERT_TRUE (level.getParentDirectory().createDirectory());
            }

            if (! c.plant (level))
                continue;

            EXPECT_EQ (FileClipboard::createExportDirectory ("Cadrelle"), juce::File()) << c.name << " at " << level.getFullPathName();
            EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << c.name;
            level.deleteRecursively (false);
            level.deleteFile();
        }
    }
}

TEST (FileClipboard, ANewExportFolderRemovesOnlyThisAccountsExportFoldersOlderThanAWeek)
{
    const ScopedTemporaryFolder temporary;
    const auto product = exportsFolder (temporary).getChildFile ("Cadrelle");
    const auto outside = temporary.folder().getChildFile ("outside");
    ASSERT_TRUE (outside.createDirectory());
    ASSERT_TRUE (outside.getChildFile ("keep.mid").replaceWithText ("x"));

    const auto hex = [] (char digit) { return juce::String::repeatedString (juce::String::charToString (digit), 32); };
    const auto stale = product.getChildFile (hex ('a'));
    const auto recent = product.getChildFile (hex ('b'));
    const auto otherName = product.getChildFile ("not-an-export");
    const auto link = product.getChildFile (hex ('c'));

    for (const auto& folder : { stale, recent, otherName })
        ASSERT_TRUE (folder.getChildFile ("Song.mid").create().wasOk());

    ASSERT_TRUE (outside.createSymbolicLink (link, true));

    makeOlder (stale, 8);
    makeOlder (recent, 6);
    makeOlder (otherName, 30);
    makeOlder (outside, 30);

    const auto made = FileClipboard::createExportDirectory ("Cadrelle");

    EXPECT_TRUE (made.isDirectory());
    EXPECT_FALSE (stale.exists());
    EXPECT_TRUE (recent.isDirectory());
    EXPECT_TRUE (otherName.isDirectory());
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (outside.getChildFile ("keep.mid").existsAsFile());

    // Removing by hand obeys the same rules.
    FileClipboard::removeExportDirectory (otherName);
    FileClipboard::removeExportDirectory (link);
    FileClipboard::removeExportDirectory (made);
    EXPECT_TRUE (otherName.isDirectory());
    EXPECT_TRUE (outside.getChildFile ("keep.mid").existsAsFile());
    EXPECT_FALSE (made.exists());
}

TEST (FileClipboard, CopyOffersTheFilesUrlAndAnswersLaterWithItsText)
{
    const ScopedTemporaryFolder temporary;
    const auto folder = temporary.folder().getChildFile ("Song folder");
    ASSERT_TRUE (folder.createDirectory());

    const auto good = folder.getChildFile ("Verse - Bass.mid");
    const auto empty = folder.getChildFile ("empty.mid");
    ASSERT_TRUE (good.replaceWithText ("MThd"));
    ASSERT_TRUE (empty.create().wasOk());

    const struct
    {
        const char* name;
        juce::File file;
        bool pasteboardAccepts;
        bool ok;
        juce::String backend;
        juce::String message;
    } cases[] = {
        { "a file with content", good, true, true, "X11 clipboard", "Bass MIDI file copied to clipboard." },
        { "an empty file", empty, true, false, "validation",
          "Could not copy Bass MIDI file. The MIDI file is missing or empty. Use Save to Disk." },
        { "a missing file", folder.getChildFile ("gone.mid"), true, false, "validation",
          "Could not copy Bass MIDI file. The MIDI file is missing or empty. Use Save to Disk." },
        { "a folder", folder, true, false, "validation",
          "Could not copy Bass MIDI file. The MIDI file is missing or empty. Use Save to Disk." },
        { "a refusing pasteboard", good, false, false, "X11 clipboard",
          "Could not copy Bass MIDI file. The system pasteboard refused the MIDI file URL. Use Save to Disk." },
    };

    for (const auto& c : cases)
    {
        RecordingPasteboard pasteboard;
        pasteboard.accepts = c.pasteboardAccepts;

        std::optional<FileClipboard::Result> answer;
        FileClipboard::copyFile (c.file, nullptr, [&answer] (FileClipboard::Result result) { answer = result; });
        EXPECT_FALSE (answer.has_value()) << c.name << ": answered from inside the call";

        settleMessages();
        ASSERT_TRUE (answer.has_value()) << c.name;
        EXPECT_EQ (answer->ok, c.ok) << c.name;
        EXPECT_EQ (answer->backend, c.backend) << c.name;
        EXPECT_EQ (answer->message ("Bass"), c.message) << c.name;

        // The pasteboard is touched only for a file that passed the check, with its escaped URL.
        if (c.ok)
            EXPECT_EQ (pasteboard.urls, juce::StringArray { "file://" + temporary.folder().getFullPathName() + "/Song%20folder/Verse%20-%20Bass.mid" }) << c.name;
        else
            EXPECT_TRUE (pasteboard.urls.isEmpty()) << c.name;
    }

    // Without a completion the outcome is only logged.
    RecordingPasteboard pasteboard;
    FileClipboard::copyFile (good, nullptr, nullptr);
    settleMessages();
    EXPECT_EQ (pasteboard.urls.size(), 1);
}
