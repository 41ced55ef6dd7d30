#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

/** The mood generator panel's fixed texts: its mood list, the reference table it paints and
    the explanations of its four switches. Constant data; any thread.
*/
namespace MoodPanelTables
{
    /** An entry of the mood list that stands for a menu separator. */
    inline constexpr const char* separatorEntry = "---";

    /** The mood list as the combo box numbers it: ids count every entry, separators included,
        so ids 7 and 13 name nothing. Stored mood ids rely on this order.
    */
    const std::array<const char*, 18>& moodEntries();

    struct ReferenceRow
    {
        const char* mood;
        const char* scale;
        const char* bpm;
        const char* keys; // note names separated by ", "
    };

    struct ReferenceGroup
    {
        const char* title;
        std::vector<ReferenceRow> rows;
    };

    /** The three groups of the reference table, in the order they are drawn. */
    const std::array<ReferenceGroup, 3>& referenceGroups();

    /** What the "Slash Chords" switch does in a mood; a general text for any other name. */
    juce::String slashChordsExplanation (const juce::String& mood);

    inline const juce::String fifthOfFifthExplanation { "Fifth of Fifth: Creates an exciting 'lift' - the classic jazz/pop surprise. Guaranteed when enabled." };
    inline const juce::String tritoneSubExplanation { "Tritone Sub: Smooth jazz tension through shared tendency tones. Guaranteed when enabled." };
    inline const juce::String chromaticMediantExplanation { "Chromatic Mediant: Cinematic color shift by thirds that keeps a shared note. Guaranteed when enabled." };
}
