#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace varnik
{
    /** The save-to-disk flow of a prepared MIDI file. Message thread. */
    class MidiFileSaveController
    {
    public:
        /** What the flow needs of the world; empty functions select the controller's own. */
        struct Backend
        {
            std::function<juce::File()> defaultFolder;
            std::function<void (const juce::File&, std::function<void (const juce::File&)>)> chooseTarget;
            std::function<bool (const juce::File&)> targetExists;
            std::function<void (std::function<void (bool)>)> confirmOverwrite;
            std::function<bool (const juce::File&, const juce::File&)> copyFile;
            std::function<void (const juce::File&)> revealFile;
            std::function<void (const juce::String&)> reportFailure;
        };

        explicit MidiFileSaveController (Backend backendToUse) : backend (std::move (backendToUse)) {}

        /** Abandons a pending save, whose result callback is then never called. */
        void cancel() noexcept { ++cancelCount; }

        int getCancelCount() const noexcept { return cancelCount; }

    private:
        Backend backend;
        int cancelCount = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiFileSaveController)
    };
}
