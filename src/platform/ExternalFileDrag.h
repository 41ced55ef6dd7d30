#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace varnik::platform
{
    /** Where a file drag out of the window goes. The default is the desktop's own drag (XDND
        on X11: a "file://" URI list that the drop target reads as a selection); a test installs
        a recorder in its place.
    */
    class FileDragBackend
    {
    public:
        virtual ~FileDragBackend() = default;

        /** Starts a drag of the files (full paths) from the source's window; onEnded follows
            once when the drag is over. False when no drag started.
        */
        virtual bool performFileDrag (const juce::StringArray& files, bool canMoveFiles, juce::Component* source,
                                      std::function<void()> onEnded) = 0;
    };

    /** Starts a native drag of the files from a press in source's window. Message thread, from
        the source's mouse-down or mouse-drag handler.
    */
    bool performExternalFileDrag (const juce::StringArray& files, bool canMoveFiles, juce::Component* source,
                                  std::function<void()> onEnded);

    /** Routes performExternalFileDrag to backend until called again; nullptr restores the
        desktop's drag. The backend is not owned. Message thread.
    */
    void setFileDragBackend (FileDragBackend* backend);
}
