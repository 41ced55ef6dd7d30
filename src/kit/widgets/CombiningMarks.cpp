#include "CombiningMarks.h"

#include <algorithm>
#include <array>

namespace varnik
{
    namespace
    {
        struct CodeRange
        {
            juce::juce_wchar first, last;
        };

        // In ascending order.
        constexpr std::array<CodeRange, 17> combiningRanges { {
            { 0x0300, 0x036F }, // combining diacritical marks
            { 0x0483, 0x0489 }, // Cyrillic
            { 0x0591, 0x05BD }, // Hebrew cantillation and points
            { 0x05BF, 0x05BF },
            { 0x05C1, 0x05C2 },
            { 0x05C4, 0x05C5 },
            { 0x05C7, 0x05C7 },
            { 0x0610, 0x061A }, // Arabic
            { 0x064B, 0x065F },
            { 0x0670, 0x0670 },
            { 0x1AB0, 0x1AFF }, // combining diacritical marks, extended
            { 0x1DC0, 0x1DFF }, // combining diacritical marks, supplement
            { 0x20D0, 0x20FF }, // combining marks for symbols
            { 0x3099, 0x309A }, // kana voicing marks
            { 0xFE00, 0xFE0F }, // variation selectors
            { 0xFE20, 0xFE2F }, // combining half marks
            { 0xE0100, 0xE01EF }, // variation selectors, supplement
        } };
    }

    bool isCombiningMark (juce::juce_wchar character)
    {
        const auto above = std::upper_bound (combiningRanges.begin(), combiningRanges.end(), character,
                                             [] (juce::juce_wchar c, const CodeRange& range) { return c < range.first; });
        return above != combiningRanges.begin() && character <= std::prev (above)->last;
    }
}
