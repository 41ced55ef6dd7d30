#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnik::platform
{
    /** The system clipboard's plain text. This platform has no pasteboard of its own kind, so
        the default is JUCE's system clipboard; a test installs a stand-in in its place.
    */
    class ClipboardBackend
    {
    public:
        virtual ~ClipboardBackend() = default;
        virtual void copyText (const juce::String& text) = 0;

        /** The clipboard's text; empty when it holds none. */
        virtual juce::String getText() = 0;
    };

    /** Replaces everything on the clipboard with one plain text. Message thread. */
    void copyTextToClipboard (const juce::String& text);

    /** The clipboard's plain text, empty when it holds none. Message thread. */
    juce::String getTextFromClipboard();

    /** Routes both calls to backend until called again; nullptr restores the system clipboard.
        The backend is not owned. Message thread.
    */
    void setClipboardBackend (ClipboardBackend* backend);
}
