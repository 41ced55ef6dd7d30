#include "FolderReveal.h"

#include "DesktopOpener.h"

namespace varnik::platform
{
    namespace
    {
        FolderRevealBackend* installedBackend = nullptr;
    }

    void revealFolder (const juce::File& folder)
    {
        if (installedBackend != nullptr)
            installedBackend->reveal (folder);
        else
            openWithDesktopOpener (folder.getFullPathName());
    }

    void setFolderRevealBackend (FolderRevealBackend* backend)
    {
        installedBackend = backend;
    }
}
