/*
 * Passes plain text to and from the installed backend, or JUCE's clipboard while there is none.
 * Both directions test the same pointer, so a copy and a later paste meet the same clipboard
 * unless the backend changes between them.
 */
#include "SystemClipboard.h"

namespace varnik::platform
{
    namespace
    {
        ClipboardBackend* installedClipboard = nullptr;
    }

    void copyTextToClipboard (const juce::String& text)
    {
        if (installedClipboard != nullptr)
            installedClipboard->copyText (text);
        else
            juce::SystemClipboard::copyTextToClipboard (text);
    }

    juce::String getTextFromClipboard()
    {
        if (installedClipboard != nullptr)
            return installedClipboard->getText();

        return juce::SystemClipboard::getTextFromClipboard();
    }

    void setClipboardBackend (ClipboardBackend* backend)
    {
        installedClipboard = backend;
    }
}
