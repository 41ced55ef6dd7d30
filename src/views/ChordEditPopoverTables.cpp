/*
 * Supplies the fixed lists that the popover's combo boxes, pads and suggestions draw on. The
 * quality table is the hub: findChordQualityChoice goes from a written quality to its family and
 * extension, and selectedChordQuality goes back from that pair to the quality. Both directions
 * compare plain text, so a family or "None" has to be spelt alike in each list here and in the
 * vocabulary code.
 */
#include "ChordEditPopover.h"

#include "engine/MusicTheory.h"

// The chord edit popover's vocabulary. Each table is built on first use and never changes.
// The quality table's order is the order of the extension items and of the "More" menu
// within a family; no two rows share a quality or a family and extension pair.

const std::vector<ChordEditPopover::ChordQualityChoice>& ChordEditPopover::chordQualityChoices()
{
    // Columns are quality, family and extension. The quality is looked up, not joined from the
    // other two: sus4 with "7" gives 7sus4, where joining would give sus47. A pair without a row
    // falls back to the bare family.
    static const std::vector<ChordQualityChoice> table {
        { "", "major", "None" },
        { "5", "5", "None" },
        { "m", "m", "None" },
        { "sus2", "sus2", "None" },
        { "sus4", "sus4", "None" },
        { "aug", "aug", "None" },
        { "dim", "dim", "None" },
        { "6", "major", "6" },
        { "m6", "m", "6" },
        { "add9", "major", "add9" },
        { "m(add9)", "m", "add9" },
        { "7", "major", "7" },
        { "m7", "m", "7" },
        { "maj7", "major", "maj7" },
        { "m(maj7)", "m", "maj7" },
        { "7sus4", "sus4", "7" },
        { "dim7", "dim", "7" },
        { "m7b5", "m", "7b5" },
        { "6/9", "major", "6/9" },
        { "m6/9", "m", "6/9" },
        { "9", "major", "9" },
        { "m9", "m", "9" },
        { "maj9", "major", "maj9" },
        { "m(maj9)", "m", "maj9" },
        { "9sus4", "sus4", "9" },
        { "11", "major", "11" },
        { "m11", "m", "11" },
        { "maj11", "major", "maj11" },
        { "m(maj11)", "m", "maj11" },
        { "13", "major", "13" },
        { "m13", "m", "13" },
        { "m13add11", "m", "13add11" },
        { "m13(#11)", "m", "13(#11)" },
        { "maj13", "major", "maj13" },
        { "m(maj13)", "m", "maj13" },
        { "13sus4", "sus4", "13" },
        { "maj7sus4", "sus4", "maj7" },
        { "maj13sus4", "sus4", "maj13" },
        { "7b5", "major", "7b5" },
        { "7#5", "major", "7#5" },
        { "7b9", "major", "7b9" },
        { "7#9", "major", "7#9" },
        { "7#11", "major", "7#11" },
        { "7alt", "major", "7alt" },
        { "9#11", "major", "9#11" },
        { "13b9", "major", "13b9" },
        { "13#9", "major", "13#9" },
        { "13#11", "major", "13#11" },
        { "9#5", "major", "9#5" },
        { "maj7#5", "major", "maj7#5" },
        { "maj9#5", "major", "maj9#5" },
        { "maj13(#5)", "major", "maj13(#5)" },
        { "maj7(#11)", "major", "maj7(#11)" },
        { "maj9(#11)", "major", "maj9(#11)" },
        { "maj13(#11)", "major", "maj13(#11)" },
    };

    return table;
}

const juce::StringArray& ChordEditPopover::baseQualityChoices()
{
    // A family without a row in the quality table would leave the extension menu empty.
    static const juce::StringArray families { "major", "5", "m", "sus2", "sus4", "aug", "dim" };
    return families;
}

const std::vector<ChordEditPopover::QualityPadChoice>& ChordEditPopover::qualityPadChoices()
{
    // Caption first, then the family exactly as baseQualityChoices spells it.
    static const std::vector<QualityPadChoice> pads {
        { "Maj", "major" }, { "Power", "5" }, { "Min", "m" }, { "Sus 2", "sus2" },
        { "Sus 4", "sus4" }, { "Aug", "aug" }, { "Dim", "dim" },
    };

    return pads;
}

const juce::StringArray& ChordEditPopover::commonExtensionChoices()
{
    // Only major and m have a row for all six; dim has just None and 7, for example.
    static const juce::StringArray extensions { "None", "6", "add9", "7", "maj7", "9" };
    return extensions;
}

const juce::StringArray& ChordEditPopover::rootChoices()
{
    // noteAbove indexes this list by pitch class, so a name's position must equal its pitch class.
    return MusicTheory::noteNames();
}
