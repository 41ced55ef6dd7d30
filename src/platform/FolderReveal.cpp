/*
 * Hands a folder to the installed backend or, while there is none, its full path to the desktop
 * opener.
 */
#include "FolderReveal.h"

#include "DesktopOpener.h"

namespace varnik::platform
{
    namespace
    {
        // Read and written without a lock, so both functions below must share one thread.
        FolderRevealBackend* installedFolderReveal = nullptr;
    }

    void revealFolder (const juce::File& folder)
    {
        if (installedFolderReveal != nullptr)
            installedFolderReveal->reveal (folder);
        else
            openWithDesktopOpener (folder.getFullPathName());
    }

    void setFolderRevealBackend (FolderRevealBackend* backend)
    {
        installedFolderReveal = backend;
    }
}
