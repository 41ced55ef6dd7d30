/*
 * Holds the fixed pairs of full and short scale names that ScaleLens::shortScaleName searches from
 * the top.
 */
#include "ScaleAbbreviations.h"

namespace ScaleLens
{
    // The size is part of the type declared in the header, so a new row needs both changed; a
    // missing row would still compile and leave null pointers at the end.
    const std::array<ScaleAbbreviation, 20> scaleAbbreviations { {
        { "Major", "Maj" },
        { "Minor", "Min" },
        { "Dorian", "Dor" },
        { "Mixolydian", "Mix" },
        { "Lydian", "Lyd" },
        { "Phrygian", "Phr" },
        { "Hirajoshi", "Hira" },
        { "Pent. Minor", "Pent m" },
        { "Pent. Major", "Pent M" },
        { "Blues", "Blues" },
        { "Egyptian", "Egypt" },
        { "Lydian Ext.", "Lyd Ext" },
        { "Dorian Ext.", "Dor Ext" },
        { "Ionian Sus", "Ion Sus" },
        { "Harm. Minor", "Harm m" },
        { "Melodic Min.", "Mel m" },
        { "Lydian Dom.", "Lyd Dom" },
        { "Locrian", "Loc" },
        { "Whole Tone", "Whole" },
        { "Hungarian Min.", "Hung m" },
    } };
}
