#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace varnik
{
    /** Lets the user drag a prepared file out of the window onto the host or any application
        that takes files, as a native file drag. At most one start per mouse gesture, and at most
        one native drag in flight in the whole process, whichever controller started it.

        Setting VARNIK_MIDI_DRAG_TRACE to exactly "1" traces every step to standard error, for
        hosts that refuse drags.

        Message thread only: the owner's mouse handlers, and the performer's end callback.
    */
    class FileDragController
    {
    public:
        /** Files, whether they may be moved, the source component, and what to call when the
            drag ends. Returns whether a drag started.
        */
        using DragFunction = std::function<bool (const juce::StringArray&, bool, juce::Component*, std::function<void()>)>;

        enum Result
        {
            notStarted = 0,        // already tried in this gesture, or another drag is in flight
            started = 1,
            unreadableFile = 2,    // the provided file is missing, empty or cannot be read
            nativeStartFailed = 3
        };

        /** An empty function selects the desktop's own drag. */
        explicit FileDragController (DragFunction performerToUse);
        ~FileDragController();

        /** Arms the controller for one start; the owner calls it on each left press on a source. */
        void beginGesture();

        /** On the first call after beginGesture: asks the provider for the file and, when it is
            a readable file with content, starts a native drag of it (copy only). Every later call
            of the gesture returns notStarted at once. The label names the drag in trace lines;
            onFinished, which may be empty, follows when the drag ends while this controller,
            this gesture and the component all still exist.
        */
        Result start (juce::Component& component, std::function<juce::File()> fileProvider, const juce::String& label,
                      std::function<void()> onFinished);

        /** The user's text of a result for a layer name; empty for notStarted. */
        static juce::String message (Result result, const juce::String& label);

        enum class FileNaming
        {
            fullPath,
            fileUrl
        };

        /** How a file is named to a drag: its "file://" URL, or else its full path. */
        static juce::String fileArgument (const juce::File& file, FileNaming naming);

    private:
        /** Whether any controller of the process has a native drag in flight. */
        static bool isNativeDragActive();

        struct State
        {
            bool startAttempted = true;
            juce::uint64 gesture = 0;
        };

        struct Operation
        {
            bool active = true;
        };

        DragFunction performDrag;
        std::shared_ptr<State> state;

        static std::weak_ptr<Operation> activeOperation_;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileDragController)
    };
}
