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
        virtual void open (const juce::String& link) = 0;
    };

    /** Opens link in the default browser; an empty address does nothing. The link reaches the
        desktop's opener as one argument, never a shell: links come from feeds and settings
        files, which are outside data. It reaches it as the text given, never parsed and
        rebuilt: a query's escapes may be part of a signature, so %41 stays %41 and + stays +.
        Message thread.
    */
    void openInBrowser (const juce::String& link);

    /** Routes openInBrowser to backend until called again; nullptr restores the desktop's
        browser. The backend is not owned. Message thread.
    */
    void setBrowserBackend (BrowserBackend* backend);

    /** A hyperlink button whose click opens its address through openInBrowser rather than
        straight in the desktop's browser, so every link of the kit takes one road. It keeps the
        address as text: JUCE 7.0.5's URL assignment (HyperlinkButton::setURL) copies an empty
        memory block through memcpy with a null pointer, which the sanitizers reject.
        Message thread.
    */
    class BrowserLinkButton : public juce::HyperlinkButton
    {
    public:
        BrowserLinkButton() = default;
        BrowserLinkButton (const juce::String& caption, const juce::String& address);

        void setAddress (const juce::String& address) { target = address; }
        const juce::String& getAddress() const noexcept { return target; }

    protected:
        void clicked() override;

    private:
        juce::String target;
    };
}
