#include "DefaultBrowser.h"

namespace varnik::platform
{
    namespace
    {
        BrowserBackend* installedBackend = nullptr;
    }

    void openInBrowser (const juce::URL& url)
    {
        if (url.isEmpty())
            return;

        if (installedBackend != nullptr)
            installedBackend->open (url);
        else
            url.launchInDefaultBrowser();
    }

    void setBrowserBackend (BrowserBackend* backend)
    {
        installedBackend = backend;
    }

    void BrowserLinkButton::clicked()
    {
        openInBrowser (getURL());
    }
}
