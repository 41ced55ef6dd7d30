#pragma once

#include "ChordEditChips.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** Edits one chord of the active section as a draft; reports every step to its owner
    through the callbacks. Message thread.
*/
class ChordEditPopover : public juce::Component
{
public:
    ChordEditPopover();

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

    //==============================================================================
    // The chord's length (ChordEditPopoverLength.cpp): bars ("2", "0.5") or "T" and ticks
    // ("T256"), never converted between the two; stepped, typed or picked from six shortcuts.
    struct DurationShortcut
    {
        juce::String label, value;
    };

    static const std::vector<DurationShortcut>& durationShortcuts();
    static bool isValidDurationValue (const juce::String& text);
    static bool durationValuesMatch (const juce::String& a, const juce::String& b);
    static juce::String durationDisplayText (const juce::String& value);

    /** The draft's length: the field's when it holds one, else the stored one, else "1". */
    juce::String currentDurationValue() const;
    void stepDuration (int direction);
    void setDurationValue (const juce::String& value);
    void refreshPerformanceControls();
    juce::PopupMenu makeDurationMenu() const;
    void showDurationMenu (juce::Component& target);

    /** Tells the owner the draft changed. */
    void notifyDraftChanged();

    int editIndex = -1;
    juce::String durationValue { "1" };
    ShortcutTextButton shorterButton { juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")) };
    ShortcutTextEditor durationEditor;
    ShortcutTextButton longerButton { "+" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordEditPopover)
};
