/*
 * Runs the file clipboard against real files and folders on a POSIX system. The first tests cover
 * the private export folders: how they are made, when creation gives up and which old ones it
 * removes. The next ones follow a copy from the check of the file through the pasteboard to the
 * answer, which comes later as a message. The last takes the URI of a file through the four forms
 * offered to other programs and decodes it again. A ScopedTemporaryFolder comes first wherever
 * files are touched, because the export tree is expected inside it.
 */
#include "kit/services/FileClipboard.h"

#include "TestWaits.h"
#include "io/ScopedTemporaryFolder.h"
#include "platform/FileSelectionForms.h"
#include "platform/PlatformRecorders.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using varnik::FileClipboard;

namespace
{
    // lstat describes a link itself, not its target. The mask drops the file type and keeps the
    // permission bits with the set-id and sticky bits, so an extra one of those shows as well. A
    // failed call gives -1, which cannot equal 0700.
    int permissionsOf (const juce::File& file)
    {
        struct stat status {};
        return ::lstat (file.getFullPathName().toRawUTF8(), &status) == 0 ? (int) (status.st_mode & 07777) : -1;
    }

    // Sets access and modification time back by whole days; 8 days are 691200 seconds. Call it
    // after filling a folder, since adding an entry renews the folder's modification time. utime
    // follows links, so for a link it would age the target.
    void makeOlder (const juce::File& file, int days)
    {
        const auto when = (time_t) (juce::Time::getCurrentTime().toMilliseconds() / 1000 - days * 24 * 3600);
        const utimbuf times { when, when };
        ASSERT_EQ (::utime (file.getFullPathName().toRawUTF8(), &times), 0);
    }

    // The root level of the export tree. The product level and then the single export folders come
    // below it.
    juce::File exportsFolder (const ScopedTemporaryFolder& temporary)
    {
        return temporary.folder().getChildFile ("Varnik MIDI Exports");
    }

    // copyFile answers through the message queue, so a test calls this between the copy and
    // reading the answer.
    void settleMessages() { TestWaits::runPostedMessages(); }
}

TEST (FileClipboard, EachExportGetsItsOwnOwnerOnlyFolderUnderTheProduct)
{
    const ScopedTemporaryFolder temporary;

    // Two calls for one product share the upper levels and differ in the last one, so two exports
    // with equal file names cannot overwrite each other.
    const auto first = FileClipboard::createExportDirectory ("Cadrelle");
    const auto second = FileClipboard::createExportDirectory ("Cadrelle");

    ASSERT_TRUE (first.isDirectory());
    ASSERT_TRUE (second.isDirectory());
    EXPECT_NE (first, second);
    EXPECT_EQ (first.getParentDirectory(), exportsFolder (temporary).getChildFile ("Cadrelle"));
    // The form of the name matters beyond being unique: cleaning up goes by it, and leaves a
    // folder called "not-an-export" alone however old it is.
    EXPECT_EQ (first.getFileName().length(), 32);
    EXPECT_TRUE (first.getFileName().containsOnly ("0123456789abcdef"));

    // The upper levels count as much as the last one: a wider mode there would let other accounts
    // list the products and exports by name.
    for (const auto& level : { exportsFolder (temporary), first.getParentDirectory(), first })
        EXPECT_EQ (permissionsOf (level), 0700) << level.getFullPathName();

    // A product name with nothing legal in it leaves its level out.
    EXPECT_EQ (FileClipboard::createExportDirectory ("?*").getParentDirectory(), exportsFolder (temporary));
}

TEST (FileClipboard, AFolderLevelThatIsALinkAFileOrAnotherAccountsEndsTheExport)
{
    const ScopedTemporaryFolder temporary;
    // Target of the planted link. If creation followed the link, new folders would turn up in
    // here, so it has to stay empty.
    const auto elsewhere = temporary.folder().getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());

    const struct
    {
        const char* name;
        // Puts the obstacle at the given level and says whether that worked. False means the case
        // cannot be set up on this machine.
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
        // Each obstacle is tried at the root and at the product level, because a check of the last
        // level alone would miss one further up.
        for (const auto& level : { exportsFolder (temporary), exportsFolder (temporary).getChildFile ("Cadrelle") })
        {
            // Starts from nothing each time. With false, deletion removes a link without going
            // into its target.
            exportsFolder (temporary).deleteRecursively (false);

            // The product level needs its parent first. The root level lies directly in the
            // temporary folder, which exists already.
            if (level != exportsFolder (temporary))
            {
                ASSERT_TRUE (level.getParentDirectory().createDirectory());
            }

            // Skipped rather than failed, so an ordinary account can still run the other cases.
            if (! c.plant (level))
                continue;

            // Failure is reported as an empty File. The check after it makes sure that nothing was
            // created through the link before giving up.
            EXPECT_EQ (FileClipboard::createExportDirectory ("Cadrelle"), juce::File()) << c.name << " at " << level.getFullPathName();
            EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << c.name;
            // The obstacle may be a folder, a file or a link, and it must be gone before the next
            // round plants its own.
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

    // One digit repeated 32 times has the form of an export name, so such a folder is a candidate
    // for removal by name and only its age or kind can spare it.
    const auto hex = [] (char digit) { return juce::String::repeatedString (juce::String::charToString (digit), 32); };
    const auto stale = product.getChildFile (hex ('a'));
    const auto recent = product.getChildFile (hex ('b'));
    const auto otherName = product.getChildFile ("not-an-export");
    // Has a valid export name but is a link, and its target is made old below. Following it would
    // cost the folder outside its content.
    const auto link = product.getChildFile (hex ('c'));

    // Creating the file also creates its missing parent folders, which is how these three come
    // into being.
    for (const auto& folder : { stale, recent, otherName })
        ASSERT_TRUE (folder.getChildFile ("Song.mid").create().wasOk());

    ASSERT_TRUE (outside.createSymbolicLink (link, true));

    // 8 and 6 days lie on either side of the week. The times are set after the files and the link
    // are in place, as adding those would make the folders new again.
    makeOlder (stale, 8);
    makeOlder (recent, 6);
    makeOlder (otherName, 30);
    makeOlder (outside, 30);

    // Cleaning up has no call of its own here: it happens as part of making a new folder for the
    // same product.
    const auto made = FileClipboard::createExportDirectory ("Cadrelle");

    EXPECT_TRUE (made.isDirectory());
    EXPECT_FALSE (stale.exists());
    EXPECT_TRUE (recent.isDirectory());
    EXPECT_TRUE (otherName.isDirectory());
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (outside.getChildFile ("keep.mid").existsAsFile());

    // Removing by hand obeys the same rules.
    FileClipboard::removeExportDirectory (otherName);
    // Age plays no part in removal by hand, as the folder just made shows: it goes at once. The
    // name and the kind still do, so the oddly named folder and the link's target stay.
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

    // The spaces in the folder and file names are there for the URL check further down, where each
    // must read %20.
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
        // Tells how far the copy came: "validation" if the file failed the check, "X11 clipboard"
        // once it was offered, even if it was then refused.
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
        // A new recorder for each case, so its list starts empty and a URL found in it belongs to
        // this case.
        RecordingPasteboard pasteboard;
        pasteboard.accepts = c.pasteboardAccepts;

        std::optional<FileClipboard::Result> answer;
        // The completion writes to a local variable, so the messages have to run before this round
        // of the loop ends.
        FileClipboard::copyFile (c.file, nullptr, [&answer] (FileClipboard::Result result) { answer = result; });
        // This holds for the failed checks too: a caller can rely on copyFile returning before its
        // completion runs, whatever the outcome.
        EXPECT_FALSE (answer.has_value()) << c.name << ": answered from inside the call";

        settleMessages();
        // Has to stop the test on failure, because the lines after it read the answer.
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
    // An empty completion must not be called. The recorded URL shows that the copy itself still
    // took place.
    FileClipboard::copyFile (good, nullptr, nullptr);
    settleMessages();
    EXPECT_EQ (pasteboard.urls.size(), 1);
}

TEST (FileClipboard, WithoutAWindowOnScreenCopyFailsAndSaysSo)
{
    const ScopedTemporaryFolder temporary;
    const auto file = temporary.folder().getChildFile ("Verse - Bass.mid");
    ASSERT_TRUE (file.replaceWithText ("MThd"));
    // Never added to the desktop or to a parent, so it belongs to no window. No recorder is set up
    // in this test, which leaves the copy to the platform's own pasteboard.
    juce::Component offScreen;

    // The cast gives both entries one type, which the braced list needs in order to compile.
    for (auto* window : { static_cast<juce::Component*> (nullptr), &offScreen })
    {
        std::optional<FileClipboard::Result> answer;
        FileClipboard::copyFile (file, window, [&answer] (FileClipboard::Result result) { answer = result; });
        settleMessages();

        ASSERT_TRUE (answer.has_value());
        EXPECT_FALSE (answer->ok) << (window == nullptr ? "no component" : "a component on no window");
        EXPECT_EQ (answer->message ("Bass"), "Could not copy Bass MIDI file. The system pasteboard refused the MIDI file URL. Use Save to Disk.");
    }
}

namespace
{
    // Lower-case digits are left out on purpose: %c3 would fail where %C3 passes.
    bool isHexDigit (char c) { return juce::String ("0123456789ABCDEF").containsChar (c); }

    /** Whether every character of a URI's path is one a path may hold as it is (RFC 3986: letters,
        digits, "-._~", "!$&'()*+,;=", ":@" and the "/" between segments) or an escape of two
        upper-case hexadecimal digits.
    */
    bool holdsOnlyPathCharacters (const std::string& path)
    {
        const std::string plain { "-._~!$&'()*+,;=:@/" };

        for (size_t i = 0; i < path.size(); ++i)
        {
            const auto c = path[i];

            if (c == '%')
            {
                // Two more characters must follow the percent sign. In "%41" the last index is 0 +
                // 2 = 2, below the size of 3; "%4" stops here.
                if (i + 2 >= path.size() || ! isHexDigit (path[i + 1]) || ! isHexDigit (path[i + 2]))
                    return false;

                // Steps over the two digits; the loop's own increment then leaves the escape
                // behind.
                i += 2;
            }
            else if (! juce::CharacterFunctions::isLetterOrDigit (c) && plain.find (c) == std::string::npos)
            {
                // Bytes of a multi-byte UTF-8 character end here as well, since the test for a
                // char knows ASCII letters and digits only. They have to arrive escaped.
                return false;
            }
        }

        return true;
    }

    /** Every escape turned back into its byte, as a receiver reads the path. */
    std::string unescaped (const std::string& path)
    {
        std::string bytes;

        for (size_t i = 0; i < path.size(); ++i)
        {
            // Goes through the text once and does not look at its own output again, so "%2541"
            // becomes "%41" and not "A". A percent sign too close to the end is copied as it is.
            if (path[i] == '%' && i + 2 < path.size())
            {
                bytes += (char) std::stoi (path.substr (i + 1, 2), nullptr, 16);
                i += 2;
            }
            else
            {
                bytes += path[i];
            }
        }

        return bytes;
    }
}

TEST (FileClipboard, TheFileReadsAsAnEscapedUriForFileManagersAndAsItsPathForText)
{
    const struct
    {
        const char* path;
        const char* escapedPath; // nullptr: any escaping the rules allow
    } cases[] = {
        { "/tmp/Song folder/Verse - Bass.mid", "/tmp/Song%20folder/Verse%20-%20Bass.mid" },
        { "/tmp/100% Bass.mid", "/tmp/100%25%20Bass.mid" },
        { "/tmp/%41 stays.mid", "/tmp/%2541%20stays.mid" },
        { "/tmp/\u00c9t\u00e9 \u00dcber.mid", "/tmp/%C3%89t%C3%A9%20%C3%9Cber.mid" },
        { "/tmp/\u65e5\u672c/\u00f1.mid", "/tmp/%E6%97%A5%E6%9C%AC/%C3%B1.mid" },
        { "/tmp/a#b?c.mid", "/tmp/a%23b%3Fc.mid" },
        { "/tmp/tab\there \"quoted\" <x> [y] {z} `w` ^ | \\.mid", nullptr },
        { "/tmp/a+b&c=d;e,f:g@h!i$j'k(l)m~n*o.mid", nullptr },
    };

    for (const auto& c : cases)
    {
        // The plain char constructor of juce::String expects ASCII, so the text is marked as UTF-8
        // explicitly.
        const juce::String path { juce::CharPointer_UTF8 (c.path) };
        const auto forms = varnik::platform::fileSelectionForms (FileClipboard::fileUri (juce::File (path)));

        ASSERT_EQ (forms.size(), 4u);
        EXPECT_EQ (forms[0].target, "text/uri-list");
        EXPECT_EQ (forms[1].target, "x-special/gnome-copied-files");
        EXPECT_EQ (forms[2].target, "UTF8_STRING");
        EXPECT_EQ (forms[3].target, "text/plain");

        const auto& uriList = forms[0].bytes;
        ASSERT_TRUE (uriList.rfind ("file:///", 0) == 0 && uriList.size() > 10 && uriList.substr (uriList.size() - 2) == "\r\n") << uriList;
        const auto uri = uriList.substr (0, uriList.size() - 2);
        // Cuts off 7 characters and not 8, so the path keeps its leading slash and can be compared
        // with the original.
        const auto escapedPath = uri.substr (std::string ("file://").size());

        if (c.escapedPath != nullptr)
        {
            EXPECT_EQ (escapedPath, c.escapedPath) << c.path;
        }

        EXPECT_TRUE (holdsOnlyPathCharacters (escapedPath)) << escapedPath;
        EXPECT_EQ (unescaped (escapedPath), path.toStdString()) << "the receiver reads back the same file";
        // This form is the word copy, a newline and the URI, with no line end after it.
        EXPECT_EQ (forms[1].bytes, "copy\n" + uri);
        EXPECT_EQ (forms[2].bytes, path.toStdString());
        EXPECT_EQ (forms[3].bytes, path.toStdString());
    }
}
