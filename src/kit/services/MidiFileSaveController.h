#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace varnik
{
    /** Saves a prepared MIDI file, held in memory, where the user chooses: it proposes a folder
        and a legal ".mid" name short enough for the temporary file beside it, asks before
        replacing a file, writes through a hidden temporary file that then replaces the
        destination, and reports one Result. Every dialog is reached through a Backend, so the
        flow runs with JUCE's dialogs (the default), dialogs of the caller's own, or none.

        Answers that arrive after the flow moved on (a second save, a cancel, a newer step) are
        dropped by counters, not locks. Message thread only.
    */
    class MidiFileSaveController
    {
    public:
        struct Result
        {
            enum class Status
            {
                saved = 0,
                cancelled = 1,
                failed = 2
            };

            Status status = Status::cancelled;
            juce::File file;    // the destination; empty when none was chosen
            juce::String error; // empty unless failed

            /** The user's text of the outcome for a layer name; empty when cancelled. */
            juce::String message (const juce::String& label) const;
        };

        /** What a custom-styled chooser needs: a title and eleven colours in fixed places. */
        struct Presentation
        {
            juce::String title;
            std::array<juce::Colour, 11> colours;

            /** An empty title and the current theme's colours. */
            static Presentation fromTheme();
        };

        using OnChosen = std::function<void (const juce::File&)>;

        /** An on-chosen function must eventually be called, with an empty file when the user
            cancels.
        */
        struct Backend
        {
            std::function<void (juce::Component&, const juce::File&, const juce::String&, OnChosen)> chooseFile;
            std::function<void (juce::Component&, const juce::File&, std::function<void (bool)>)> confirmReplace;
            std::function<void()> dismiss;
            std::function<void (juce::Component&, const juce::File&, Presentation&, OnChosen)> choosePresentedFile;
            std::function<void (Result, OnChosen)> recoverFromFailure;
            std::function<juce::File()> defaultDirectory;
            std::function<void (const juce::File&)> fileSaved;
        };

        /** JUCE's file chooser (the desktop's dialog where JUCE finds one) and a replace alert. */
        static Backend defaultBackend();

        /** A backend without a chooser, confirmReplace or dismiss is replaced whole by the
            default one.
        */
        explicit MidiFileSaveController (Backend backendToUse);
        ~MidiFileSaveController();

        /** Ends a pending save silently: its callback is never called, its dialogs close. */
        void cancel();

        /** Starts a save, abandoning one still pending. The result arrives through onComplete:
            at once for empty data, otherwise later from a dialog's answer; never when the owner
            is deleted first.
        */
        void save (juce::Component& owner, juce::MemoryBlock data, const juce::String& suggestedName,
                   const juce::String& label, Presentation presentation, std::function<void (Result)> onComplete);

        void save (juce::Component& owner, juce::MemoryBlock data, const juce::String& suggestedName,
                   const juce::String& label, std::function<void (Result)> onComplete);

    private:
        struct State;
        std::shared_ptr<State> state;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiFileSaveController)
    };
}
