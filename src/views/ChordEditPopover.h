#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Edits one chord of the active section as a draft; reports every step to its owner
    through the callbacks. Message thread.
*/
class ChordEditPopover : public juce::Component
{
public:
    ChordEditPopover() = default;

    std::function<void (int, const juce::String&)> onApply;
    std::function<void (int, const juce::String&, bool)> onInsert;
    std::function<void()> onCancel;
    std::function<void (int, const juce::String&)> onDraftChanged;
    std::function<void (bool)> onUndoRedo;
    std::function<void()> onLayout;
    std::function<void()> onPreviewStart;
    std::function<void()> onPreviewStop;
    std::function<void (int, const juce::String&)> onAuditionInContext;
    std::function<void()> onAuditionStop;
    std::function<void (int, bool)> onAddAt;
    std::function<void (int)> onRemove;

    void applyThemeColours() {}

    /** The key and scale the popover's suggestions and fit colours are judged against. */
    void setScaleLensDefaults (const juce::String& root, const juce::String& scale)
    {
        scaleRoot = root;
        scaleName = scale;
    }

    juce::String scaleRoot { "C" }, scaleName { "Major" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordEditPopover)
};
