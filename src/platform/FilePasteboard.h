#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnik::platform
{
    /** Where a file offered for pasting goes. This platform has no pasteboard that holds file
        references, so the default puts the file's URL on JUCE's system clipboard as text: a
        paste gives the file's address. A test installs a recorder in its place.
    */
    class FilePasteboardBackend
    {
    public:
        virtual ~FilePasteboardBackend() = default;

        /** Replaces the pasteboard's content with the one file URL; false when refused. */
        virtual bool publishFileUrl (const juce::String& url) = 0;
    };

    /** The name a clipboard outcome reports for the pasteboard in use. */
    inline const juce::String filePasteboardName { "X11 clipboard" };

    /** Puts the file URL on the pasteboard; false when it was refused. Message thread. */
    bool publishFileUrl (const juce::String& url);

    /** Routes publishFileUrl to backend until called again; nullptr restores the system
        clipboard. The backend is not owned. Message thread.
    */
    void setFilePasteboardBackend (FilePasteboardBackend* backend);
}
