#include "DefaultBrowser.h"

#include "DesktopOpener.h"

namespace varnik::platform
{
    namespace
    {
        BrowserBackend* installedBackend = nullptr;
    }

    void openInBrowser (const juce::String& link)
    {
        if (link.isEmpty())
            return;

        if (installedBackend != nullptr)
            installedBackend->open (link);
        else
            openWithDesktopOpener (link);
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
        openInBrowser (target);
    }
}
