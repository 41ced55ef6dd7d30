#include "ExternalFileDrag.h"

namespace varnik::platform
{
    namespace
    {
        FileDragBackend* installedFileDrag = nullptr;

        /** JUCE puts "file://" before a plain path as it is; a receiver decodes percent escapes,
            so a path with a space or a "%" would name another file. A URI passes unchanged.
        */
        juce::StringArray asFileUris (const juce::StringArray& files)
        {
            juce::StringArray uris;

            for (const auto& path : files)
                uris.add (juce::File::isAbsolutePath (path) ? juce::URL (juce::File (path)).toString (false) : path);

            return uris;
        }
    }

    bool performExternalFileDrag (const juce::StringArray& files, bool canMoveFiles, juce::Component* source,
                                  std::function<void()> onEnded)
    {
        if (installedFileDrag != nullptr)
            return installedFileDrag->performFileDrag (files, canMoveFiles, source, std::move (onEnded));

        // JUCE asserts without a window to drag from; a component off screen simply cannot drag.
        if (files.isEmpty() || source == nullptr || source->getPeer() == nullptr)
            return false;

        return juce::DragAndDropContainer::performExternalDragDropOfFiles (asFileUris (files), canMoveFiles, source,
                                                                           std::move (onEnded));
    }

    void setFileDragBackend (FileDragBackend* backend)
    {
        installedFileDrag = backend;
    }
}
