#pragma once

#include "XEventThread.h"

#include <juce_core/juce_core.h>

#include <atomic>

/** Another X client that owns the CLIPBOARD selection with one UTF-8 text, as a text editor
    does after Ctrl+C: it answers every request for the text over its own connection on its own
    thread, so it answers while the process's message thread waits for it. Needs a display.
*/
class XClipboardOwner
{
public:
    explicit XClipboardOwner (const juce::String& text);
    ~XClipboardOwner();

    /** True once the server names this client the owner. */
    bool isReady() const noexcept { return owning; }

    /** How many requests for the text were answered. Any thread. */
    int answeredCount() const noexcept { return answered.load(); }

private:
    void answer (void* request);

    XEventThread events;
    unsigned long window = 0;
    juce::MemoryBlock utf8;
    bool owning = false;
    std::atomic<int> answered { 0 };

    JUCE_DECLARE_NON_COPYABLE (XClipboardOwner)
};
