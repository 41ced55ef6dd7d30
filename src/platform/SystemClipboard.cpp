#include "SystemClipboard.h"

namespace varnik::platform
{
    namespace
    {
        ClipboardBackend* installedBackend = nullptr;
    }

    void copyTextToClipboard (const juce::String& text)
    {
        if (installedBackend != nullptr)
            installedBackend->copyText (text);
        else
            juce::SystemClipboard::copyTextToClipboard (text);
    }

    juce::String getTextFromClipboard()
    {
        if (installedBackend != nullptr)
            return installedBackend->getText();

        return juce::SystemClipboard::getTextFromClipboard();
    }

    void setClipboardBackend (ClipboardBackend* backend)
    {
        installedBackend = backend;
    }
}
