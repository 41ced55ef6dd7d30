/*
 * Sends links to the installed backend, or to the desktop's opener when there is none.
 */
#include "DefaultBrowser.h"

#include "DesktopOpener.h"

namespace varnik::platform
{
    namespace
    {
        // Not owned: a backend must be replaced or reset here before it is destroyed, or the next
        // link would call a dead object.
        BrowserBackend* installedBrowser = nullptr;
    }

    void openInBrowser (const juce::String& link)
    {
        if (link.isEmpty())
            return;

        if (installedBrowser != nullptr)
            installedBrowser->open (link);
        else
            openWithDesktopOpener (link);
    }

    void setBrowserBackend (BrowserBackend* backend)
    {
        installedBrowser = backend;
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
