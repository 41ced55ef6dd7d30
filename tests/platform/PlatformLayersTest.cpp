#include "PlatformRecorders.h"

#include "TestWaits.h"
#include "io/ScopedAppDataFolder.h"
#include "io/ScratchFolder.h"

#include <gtest/gtest.h>

TEST (PlatformLayers, LinksAndCopiesReachTheInstalledRecordersAndEmptyAddressesOpenNothing)
{
    RecordingBrowser browser;
    RecordingClipboard clipboard;

    varnik::platform::BrowserLinkButton link ("Terms", "https://example.com/terms");
    link.triggerClick();
    varnik::platform::BrowserLinkButton emptyLink ("Nowhere", {});
    emptyLink.triggerClick();
    // triggerClick only posts a message, so without this pump neither click would have been
    // handled when the expectations run.
    TestWaits::runPostedMessages();

    varnik::platform::copyTextToClipboard ("abc-123");

    EXPECT_EQ (browser.opened, juce::StringArray ({ "https://example.com/terms" }));
    EXPECT_EQ (clipboard.copied, juce::StringArray ({ "abc-123" }));
    EXPECT_EQ (varnik::platform::getTextFromClipboard(), "abc-123") << "a paste reads what the backend holds";
}

namespace
{
    /** An xdg-open first on PATH that writes the arguments it was given, count first, into a
        file, and a way to wait for that file. */
    struct RecordingDesktopOpener
    {
        explicit RecordingDesktopOpener (const juce::File& folder)
            : received (folder.getChildFile ("received.txt"))
        {
            const auto opener = folder.getChildFile ("xdg-open");
            // Writing to a .part file and renaming it means the waiting test can't see a
            // half-written file under the final name.
            opener.replaceWithText ("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + received.getFullPathName() + ".part'\nmv '"
                                    + received.getFullPathName() + ".part' '" + received.getFullPathName() + "'\n", false, false, "\n");
            opener.setExecutePermission (true);
        }

        // Deletes the file after reading, so the next call waits for a new launch instead of
        // returning the old arguments. If nothing arrives in time the text is empty and the
        // caller's comparison fails.
        juce::String takeArguments()
        {
            // The opener is a process of its own, whose start a loaded machine may hold back.
            TestWaits::sleepUntil ([this] { return received.existsAsFile(); }, TestWaits::patientChildProcessMs);

            const auto text = received.loadFileAsString();
            received.deleteFile();
            return text;
        }

        const juce::File received;
    };
}

TEST (PlatformLayers, FoldersAndLinksReachTheDesktopOpenerAsOneArgumentThatNoShellReads)
{
    ScratchFolder scratch;
    RecordingDesktopOpener opener (scratch.base);
    // The old PATH stays behind the scratch folder because the script itself still needs to find
    // mv.
    const ScopedEnvironmentVariable path ("PATH", (scratch.base.getFullPathName() + ":" + juce::SystemStats::getEnvironmentVariable ("PATH", {})).toRawUTF8());

    const auto injected = scratch.base.getChildFile ("injected");
    const auto quotedInjected = injected.getFullPathName();

    // The first five would create the injected file if a shell ran them; the rest hold characters
    // that expansion, quoting or percent-decoding would alter, such as %41 turning into A.
    const juce::StringArray links {
        "https://example.com/$(touch${IFS}" + quotedInjected + ")",
        "https://example.com/`touch " + quotedInjected + "`",
        "https://example.com/\"; touch " + quotedInjected + "; \"",
        "https://example.com/download;touch " + quotedInjected,
        "https://example.com/a|touch " + quotedInjected,
        "https://example.com/x${IFS}y'z",
        "https://example.com/releases/1.4.0#notes",
        "https://example.com/dl?p=100%&q=a+b",
        "https://example.com/dl?v=%41&sig=a%2Bb%3D%3D&empty=&&last",
    };

    for (const auto& link : links)
    {
        SCOPED_TRACE (link.toStdString());
        varnik::platform::openInBrowser (link);
        // The leading count exposes splitting: a link cut at one space would give "2|" and two
        // pieces.
        EXPECT_EQ (opener.takeArguments(), "1|" + link + "|");
    }

    const auto folder = scratch.base.getChildFile ("my projects $(touch injected) ; x");
    varnik::platform::revealFolder (folder);
    EXPECT_EQ (opener.takeArguments(), "1|" + folder.getFullPathName() + "|");

    EXPECT_FALSE (injected.exists());
    // The folder name's touch uses a relative path, so its file would land in the working
    // directory, not in scratch.
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("injected").exists());
}
