#include "PlatformRecorders.h"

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
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    varnik::platform::copyTextToClipboard ("abc-123");

    EXPECT_EQ (browser.opened, juce::StringArray ({ "https://example.com/terms" }));
    EXPECT_EQ (clipboard.copied, juce::StringArray ({ "abc-123" }));
    EXPECT_EQ (varnik::platform::getTextFromClipboard(), "abc-123") << "a paste reads what the backend holds";
}

TEST (PlatformLayers, TheFileManagerGetsTheFolderAsOneArgumentThatNoShellReads)
{
    ScratchFolder scratch;
    const auto opener = scratch.base.getChildFile ("xdg-open");
    const auto received = scratch.base.getChildFile ("received.txt");
    opener.replaceWithText ("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + received.getFullPathName() + ".part'\nmv '"
                            + received.getFullPathName() + ".part' '" + received.getFullPathName() + "'\n", false, false, "\n");
    opener.setExecutePermission (true);

    const auto folder = scratch.base.getChildFile ("my projects $(touch injected) ; x");
    const ScopedEnvironmentVariable path ("PATH", (scratch.base.getFullPathName() + ":" + juce::SystemStats::getEnvironmentVariable ("PATH", {})).toRawUTF8());

    varnik::platform::revealFolder (folder);

    const auto start = juce::Time::getMillisecondCounter();
    while (! received.existsAsFile() && juce::Time::getMillisecondCounter() - start < 5000)
        juce::Thread::sleep (10);

    EXPECT_EQ (received.loadFileAsString(), "1|" + folder.getFullPathName() + "|");
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("injected").exists());
    EXPECT_FALSE (scratch.base.getChildFile ("injected").exists());
}
