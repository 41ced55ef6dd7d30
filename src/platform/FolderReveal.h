#pragma once

#include <juce_core/juce_core.h>

namespace varnik::platform
{
    /** Where a folder is shown to the user. The default is the desktop's file manager; a test
        installs a recorder in its place.
    */
    class FolderRevealBackend
    {
    public:
        virtual ~FolderRevealBackend() = default;
        virtual void reveal (const juce::File& folder) = 0;
    };

    /** Opens folder in the desktop's file manager and returns at once. The path goes to the
        opener as one argument, never through a shell, so no name can run anything.
        Message thread.
    */
    void revealFolder (const juce::File& folder);

    /** Routes revealFolder to backend until called again; nullptr restores the file manager.
        The backend is not owned. Message thread.
    */
    void setFolderRevealBackend (FolderRevealBackend* backend);
}
