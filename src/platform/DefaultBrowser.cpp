#include "DefaultBrowser.h"

#include "DesktopOpener.h"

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
            openWithDesktopOpener (url.toString (true));
    }

    void setBrowserBackend (BrowserBackend* backend)
    {
        installedBackend = backend;
    }

    BrowserLinkButton::BrowserLinkButton (const juce::String& caption, const juce::String& address)
        : target (address)
    {
        setButtonText (caption);
    }

    void BrowserLinkButton::clicked()
    {
        openInBrowser (juce::URL (target));
    }
}
