#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnik::platform
{
    /** Where a file offered for pasting goes. The default is the X CLIPBOARD selection, owned
        for the window the copy came from (X11ClipboardOwner): a file manager or a host pastes
        the file itself, a text field its path. A test installs a recorder in its place.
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

    /** Puts the file URL (an escaped "file://" URL) on the pasteboard, offered by the X window
        that shows window; an earlier offer of this process ends either way. False when it was
        refused: no window on screen, no connection to the X server, or the server gave the
        selection to no one. The offer ends when another client copies, when the window closes,
        or when the component is deleted or moves to another window. Message thread.
    */
    bool publishFileUrl (const juce::String& url, juce::Component* window);

    /** Routes publishFileUrl to backend until called again; nullptr restores the system
        clipboard. The backend is not owned. Message thread.
    */
    void setFilePasteboardBackend (FilePasteboardBackend* backend);
}
