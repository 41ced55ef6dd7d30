#include "UpdateChecker.h"

#include "platform/DefaultBrowser.h"

namespace varnik
{
    UpdateChecker::UpdateChecker (Config configToUse)
        : juce::Thread ("UpdateChecker")
        , config (std::move (configToUse))
    {
    }

    UpdateChecker::~UpdateChecker()
    {
        stopThread (5000);
    }

    void UpdateChecker::checkOnStartup()
    {
        if (startupCheckStarted.exchange (true))
            return;

        if (config.endpoint.isEmpty() || config.currentVersion.isEmpty())
            return;

        // A configured feed is not fetched yet: the request, its 24-hour cache in the settings
        // section "updates" and the status broadcasts come with the update service itself.
    }

    void UpdateChecker::run()
    {
        // Only the feed request runs here, and checkOnStartup does not start it yet.
    }

    bool UpdateChecker::isUpdateAvailable() const
    {
        const juce::ScopedLock lock (foundLock);
        return latestVersion.isNotEmpty() && downloadUrl.startsWithIgnoreCase ("https://");
    }

    void UpdateChecker::openDownloadPage() const
    {
        if (isUpdateAvailable())
            platform::openInBrowser (juce::URL (getDownloadUrl()));
    }

    juce::String UpdateChecker::getLatestVersion() const
    {
        const juce::ScopedLock lock (foundLock);
        return latestVersion;
    }

    juce::String UpdateChecker::getDownloadUrl() const
    {
        const juce::ScopedLock lock (foundLock);
        return downloadUrl;
    }

    void UpdateChecker::setFoundUpdate (const juce::String& version, const juce::String& url)
    {
        {
            const juce::ScopedLock lock (foundLock);
            latestVersion = version;
            downloadUrl = version.isNotEmpty() ? url : juce::String();
        }

        sendChangeMessage();
    }
}
