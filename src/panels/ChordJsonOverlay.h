#pragma once

#include "ChordPreset.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** Imports one chord preset or a section palette as JSON, and shows the current sections as
    JSON. Message thread.
*/
class ChordJsonOverlay : public juce::Component
{
public:
    ChordJsonOverlay() = default;

    std::function<void (const ChordPreset&)> onPresetApplied;
    std::function<void (const std::vector<ChordPreset>&)> onPaletteApplied;
    std::function<void()> onClosed;

    void applyThemeColours() {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordJsonOverlay)
};
