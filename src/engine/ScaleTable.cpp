/*
 * Builds the list of scales, pairing a display name with semitone offsets above the key.
 */
#include "ScaleTable.h"

std::vector<MusicTheory::ScaleDefinition> MusicTheory::makeScaleTable()
{
    // Offsets start at 0 and ascend within one octave; ScaleLens takes thirds by position from
    // seven-note rows, so their order matters. The names tell scales apart, since Lydian and
    // Lydian Ext. share the same offsets. A renamed row needs the same change in
    // scaleAbbreviations.
    return {
        { "Major", { 0, 2, 4, 5, 7, 9, 11 } },
        { "Minor", { 0, 2, 3, 5, 7, 8, 10 } },
        { "Dorian", { 0, 2, 3, 5, 7, 9, 10 } },
        { "Mixolydian", { 0, 2, 4, 5, 7, 9, 10 } },
        { "Lydian", { 0, 2, 4, 6, 7, 9, 11 } },
        { "Phrygian", { 0, 1, 3, 5, 7, 8, 10 } },
        { "Hirajoshi", { 0, 2, 3, 7, 8 } },
        { "Pent. Minor", { 0, 3, 5, 7, 10 } },
        { "Pent. Major", { 0, 2, 4, 7, 9 } },
        { "Blues", { 0, 3, 5, 6, 7, 10 } },
        { "Egyptian", { 0, 2, 5, 7, 10 } },
        { "Lydian Ext.", { 0, 2, 4, 6, 7, 9, 11 } },
        { "Dorian Ext.", { 0, 2, 3, 5, 7, 9, 10 } },
        { "Ionian Sus", { 0, 2, 4, 5, 7, 9, 11 } },
        { "Harm. Minor", { 0, 2, 3, 5, 7, 8, 11 } },
        { "Melodic Min.", { 0, 2, 3, 5, 7, 9, 11 } },
        { "Lydian Dom.", { 0, 2, 4, 6, 7, 9, 10 } },
        { "Locrian", { 0, 1, 3, 5, 6, 8, 10 } },
        { "Whole Tone", { 0, 2, 4, 6, 8, 10 } },
        { "Hungarian Min.", { 0, 2, 3, 6, 7, 8, 11 } },
    };
}
