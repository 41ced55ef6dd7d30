#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnik::platform
{
    /** Where web links open. The default is the desktop's browser; a test installs a recorder
        in its place.
    */
    class BrowserBackend
    {
    public:
        virtual ~BrowserBackend() = default;
        virtual void open (const juce::URL& url) = 0;
    };

    /** Opens url in the default browser; an empty address does nothing. Message thread. */
    void openInBrowser (const juce::URL& url);

    /** Routes openInBrowser to backend until called again; nullptr restores the desktop's
        browser. The backend is not owned. Message thread.
    */
    void setBrowserBackend (BrowserBackend* backend);

    /** A hyperlink button whose click opens its address through openInBrowser rather than
        straight in the desktop's browser, so every link of the kit takes one road.
        Message thread.
    */
    class BrowserLinkButton : public juce::HyperlinkButton
    {
    public:
        using juce::HyperlinkButton::HyperlinkButton;

    protected:
        void clicked() override;
    };
}
