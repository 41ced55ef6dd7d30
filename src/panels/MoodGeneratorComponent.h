#pragma once

#include "state/SectionData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The mood generator panel: writes new sections from a mood, a key and a bar count.
    Message thread.
*/
class MoodGeneratorComponent : public juce::Component
{
public:
    MoodGeneratorComponent();

    std::function<void (const std::vector<SectionMode::SectionData>&)> onGenerate;
    std::function<void()> onClose;
    std::function<void()> onSettingsChanged;

    /** Shows the selected mood's description and selects its suggested bar count. */
    void updateDescription();
    void setSelectedBars (int bars) noexcept { selectedBars = bars; }
    int getSelectedBars() const noexcept { return selectedBars; }

    void applyThemeColours() {}

    juce::ComboBox moodCombo;
    juce::ComboBox keyCombo;
    juce::ToggleButton fifthOfFifthToggle { "Fifth of Fifth" };
    juce::ToggleButton tritoneToggle { "Tritone Sub" };
    juce::ToggleButton chromaticMediantToggle { "Chromatic Mediant" };
    juce::ToggleButton slashChordsToggle { "Slash Chords" };

private:
    int selectedBars = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoodGeneratorComponent)
};
