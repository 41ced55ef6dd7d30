#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The voicing style; the value is the style's position in MusicTheory::voicingNames().
    Values outside the list are voiced like None.
*/
enum class InversionType : int
{
    none = 0,
    firstInversion = 1,
    smooth = 2,
    guitarist = 3,
    pianist = 4,
    bassist = 5,
    jazz = 6
};

/** How the bass layer moves between chords; any other name means Balanced. */
enum class BassMotionMode : int
{
    strict = 0,
    balanced = 1,
    moving = 2
};

/** Ticks of the progression timeline: 128 per quarter note, lengths are written in bars. */
namespace Ticks
{
    constexpr double perQuarterNote = 128.0;
    constexpr double perBar = 512.0;
}

/** One entry of a parsed progression: a chord, a rest or a rejected token.
    A plain value type, copied freely between threads.
*/
struct ChordData
{
    juce::String symbol; // chord text without length and marker; "R" for a rest
    double startTick = 0.0;
    double lengthTicks = 0.0;
    std::vector<int> notes; // same voicing as voicedNotes for a built chord
    std::vector<int> voicedNotes; // ascending; empty unless the chord was built
    juce::String root; // as written; empty for rests and pattern failures
    bool valid = false;
    juce::String slashBass; // as written, always a readable note name or empty
    int functionTag = 0; // 0 none, 1 "{V/V}", 2 "{TT}", 3 "{CM}"

    bool operator== (const ChordData&) const = default;
};
