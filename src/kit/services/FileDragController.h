#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace varnik
{
    /** Hands prepared files to the host by a file drag. Message thread. */
    class FileDragController
    {
    public:
        /** Files, whether they may be moved, the source component, and what to call when the
            drag ends. Returns whether a drag started.
        */
        using DragFunction = std::function<bool (const juce::StringArray&, bool, juce::Component*, std::function<void()>)>;

        /** An empty function selects the controller's own drag. */
        explicit FileDragController (DragFunction dragFunctionToUse) : dragFunction (std::move (dragFunctionToUse)) {}

    private:
        DragFunction dragFunction;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileDragController)
    };
}
