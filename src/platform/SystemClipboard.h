#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnik::platform
{
    /** Where copied text goes. This platform has no pasteboard of its own kind, so the default
        is JUCE's system clipboard; a test installs a recorder in its place.
    */
    class ClipboardBackend
    {
    public:
        virtual ~ClipboardBackend() = default;
        virtual void copyText (const juce::String& text) = 0;
    };

    /** Replaces everything on the clipboard with one plain text. Message thread. */
    void copyTextToClipboard (const juce::String& text);

    /** Routes copyTextToClipboard to backend until called again; nullptr restores the system
        clipboard. The backend is not owned. Message thread.
    */
    void setClipboardBackend (ClipboardBackend* backend);
}
