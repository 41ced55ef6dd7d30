#include "PlatformRecorders.h"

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
}
