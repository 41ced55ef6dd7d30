#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <thread>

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
    void run();

    void* display = nullptr;
    unsigned long window = 0;
    juce::MemoryBlock utf8;
    bool owning = false;
    std::atomic<bool> running { true };
    std::atomic<int> answered { 0 };
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (XClipboardOwner)
};
