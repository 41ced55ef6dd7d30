/*
 * Turns a mouse gesture into at most one native file drag. A press arms the controller; start uses
 * up that permission, checks the process-wide slot, obtains and validates the file, and hands its
 * path to the drag function. Two shared records outlast the call: State belongs to the controller
 * and the end callback watches it weakly, while Operation is kept alive by the end callback and
 * the static slot watches it weakly.
 */
#include "FileDragController.h"

#include "FileClipboard.h"
#include "platform/ExternalFileDrag.h"

#include <cstdio>

#ifndef VARNIK_PLUGIN_REVISION
 #define VARNIK_PLUGIN_REVISION "unknown"
#endif
#ifndef VARNIK_KIT_REVISION
 #define VARNIK_KIT_REVISION "unknown"
#endif
#ifndef VARNIK_JUCE_REVISION
 #define VARNIK_JUCE_REVISION "unknown"
#endif

namespace varnik
{
    namespace
    {
        /** Read on every call, so a trace can be switched on in a running host's environment. */
        void trace (const juce::String& context, const juce::String& text)
        {
            const auto* value = std::getenv ("VARNIK_MIDI_DRAG_TRACE");

            if (value == nullptr || juce::String (value) != "1")
                return;

            std::fprintf (stderr, "[Varnik MIDI drag] %s: %s\n", context.toRawUTF8(), text.toRawUTF8());
            std::fflush (stderr);
        }

        juce::String buildLine (const juce::Component& component, const juce::File& file)
        {
            // A missing file is reported as bytes=0, the same as an empty one; the path in the
            // line tells them apart.
            return juce::String ("build=plugin:") + VARNIK_PLUGIN_REVISION + ",kit:" + VARNIK_KIT_REVISION
                 + ",juce:" + VARNIK_JUCE_REVISION + " " + juce::SystemStats::getJUCEVersion()
                 + " peer=" + (component.getPeer() != nullptr ? "present" : "missing")
                 + " file=" + file.getFullPathName() + " bytes=" + juce::String (file.existsAsFile() ? file.getSize() : 0);
        }

        bool isReadableWithContent (const juce::File& file)
        {
            // Existence and size can both be known for a file whose permissions forbid reading, so
            // opening a stream is the real test. It comes last, after the cheap checks.
            return file.existsAsFile() && file.getSize() > 0 && file.createInputStream() != nullptr;
        }
    }

    // Weak on purpose: if a performer drops its end callback without calling it, the Operation
    // dies with the callback and the slot frees itself.
    std::weak_ptr<FileDragController::Operation> FileDragController::activeOperation_;

    FileDragController::FileDragController (DragFunction performerToUse)
        : performDrag (std::move (performerToUse)), state (std::make_shared<State>())
    {
        // Tests the member, because the parameter has already been moved from.
        if (performDrag == nullptr)
            performDrag = [] (const juce::StringArray& files, bool canMoveFiles, juce::Component* source, std::function<void()> onEnded)
            {
                return platform::performExternalFileDrag (files, canMoveFiles, source, std::move (onEnded));
            };
    }

    // A drag still in flight goes on; its end finds no State and calls nothing.
    FileDragController::~FileDragController() = default;

    void FileDragController::beginGesture()
    {
        state->startAttempted = false;
        // A new number cuts off the previous gesture's drag: one begun in gesture 4 that ends
        // during gesture 5 no longer matches and does not call its onFinished.
        ++state->gesture;
    }

    bool FileDragController::isNativeDragActive()
    {
        const auto operation = activeOperation_.lock();
        // The flag is needed besides the pointer, since a performer may keep its copy of the
        // callback, and so the Operation, after the drag has ended.
        return operation != nullptr && operation->active;
    }

    FileDragController::Result FileDragController::start (juce::Component& component, std::function<juce::File()> fileProvider,
                                                           const juce::String& label, std::function<void()> onFinished)
    {
        // State begins with this flag true, so a start before the first beginGesture is refused
        // too.
        if (state->startAttempted)
            return notStarted;

        // Not retried within the gesture, whatever happens below.
        state->startAttempted = true;

        const auto context = label + " gesture=" + juce::String (state->gesture);

        if (isNativeDragActive())
        {
            trace (context, "ignored: another native drag is active");
            return notStarted;
        }

        // Only now, so the file is written only when a drag can start, once per gesture.
        const auto file = fileProvider != nullptr ? fileProvider() : juce::File();
        trace (context, buildLine (component, file));

        if (! isReadableWithContent (file))
        {
            trace (context, "invalid or unreadable file");
            return unreadableFile;
        }

        const juce::StringArray files { fileArgument (file, FileNaming::fullPath) };
        trace (context, "argument=" + files[0]);

        // Registered before performDrag runs, because a performer may block until the drop. A
        // start re-entered meanwhile then finds the slot taken, and the end callback may run,
        // onFinished included, before this call returns started.
        auto operation = std::make_shared<Operation>();
        activeOperation_ = operation;

        auto onEnded = [operation, weakState = std::weak_ptr<State> (state), gesture = state->gesture,
                        source = juce::Component::SafePointer<juce::Component> (&component), context,
                        finished = std::move (onFinished)]
        {
            // Makes the end count once: a second call, or a call after a failed start, stops here.
            if (! operation->active)
                return;

            // Cleared before onFinished runs, so that the slot is already free for whatever the
            // owner does there.
            operation->active = false;
            trace (context, "native operation ended (import outcome unknown)");

            // The drop target's import cannot be known here: only that the drag ended.
            const auto current = weakState.lock();

            if (current != nullptr && current->gesture == gesture && source != nullptr && finished != nullptr)
                finished();
        };

        // Offered for copying only: a drop must never move the file away from its folder.
        const auto began = performDrag (files, false, &component, std::move (onEnded));
        trace (context, began ? "native start=true" : "native start=false");

        if (began)
            return started;

        // A refused start frees the slot at once and silences the end callback, should the
        // performer still call it.
        operation->active = false;
        return nativeStartFailed;
    }

    juce::String FileDragController::message (Result result, const juce::String& label)
    {
        switch (result)
        {
            case started: return label + " MIDI drag started";
            case unreadableFile: return "Could not create a readable " + label + " MIDI file.";
            case nativeStartFailed: return "Could not start " + label + " MIDI drag. Try again or use Save to Disk.";
            case notStarted:
            default: return {};
        }
    }

    juce::String FileDragController::fileArgument (const juce::File& file, FileNaming naming)
    {
        return naming == FileNaming::fileUrl ? FileClipboard::fileUri (file) : file.getFullPathName();
    }
}
