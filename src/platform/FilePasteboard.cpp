#include "FilePasteboard.h"

namespace varnik::platform
{
    namespace
    {
        FilePasteboardBackend* installedBackend = nullptr;
    }

    bool publishFileUrl (const juce::String& url)
    {
        if (installedBackend != nullptr)
            return installedBackend->publishFileUrl (url);

        juce::SystemClipboard::copyTextToClipboard (url);
        return true;
    }

    void setFilePasteboardBackend (FilePasteboardBackend* backend)
    {
        installedBackend = backend;
    }
}
