/*
 * Turns planned chords into progression text such as "C:4 G/B:2.5", where each token ends in a
 * colon and a length in bars. A separate helper snaps a wanted bar count to one of eight fixed
 * section lengths.
 */
#include "MoodGeneratorInternals.h"
#include "io/NumberText.h"

#include <array>
#include <cmath>

juce::String Mood::lengthText (float bars)
{
    const auto whole = std::trunc (bars);

    if (std::abs (bars - whole) < 0.001f)
        return juce::String (static_cast<int> (whole));

    for (const auto* common : { "0.25", "0.5", "0.75", "1.5" })
        if (std::abs (bars - juce::String (common).getFloatValue()) < 0.001f)
            return common;

    auto text = varnik::numberText (bars, std::chars_format::fixed, 2);

    // The check for a point keeps a text such as "10" from losing its zero; with one, "2.50"
    // becomes "2.5".
    if (text.contains ("."))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    return text;
}

juce::String Mood::renderPlan (const std::vector<PlannedChord>& plan, int tonic)
{
    static constexpr std::array<const char*, 4> kMarkers { "", "{V/V}", "{TT}", "{CM}" };
    juce::StringArray tokens;

    for (const auto& chord : plan)
    {
        auto token = noteNameAtSemitone (chord.rootOffset + tonic) + chord.quality;

        if (chord.bassNote.isNotEmpty())
            token << "/" << chord.bassNote;

        // Surprise 0, like a value outside the table, adds no marker; 2 adds "{TT}".
        if (chord.surprise > 0 && chord.surprise < (int) kMarkers.size())
            token << kMarkers[(size_t) chord.surprise];

        tokens.add (token + ":" + lengthText (chord.length));
    }

    return tokens.joinIntoString (" ");
}

int Mood::nearestSuggestedBars (float target)
{
    static constexpr std::array<int, 8> kLengths { 4, 8, 12, 16, 24, 32, 48, 64 };
    auto best = kLengths[0];
    auto bestDistance = std::abs (target - static_cast<float> (best));

    // Ties go to the shorter length, except that 16, the common section, beats 12 and 24.
    for (auto length : kLengths)
    {
        const auto distance = std::abs (target - static_cast<float> (length));

        // A target of 14 lies 2 from both 12 and 16 and gives 16; 40 lies 8 from both 32 and 48
        // and stays at 32.
        if (distance < bestDistance || (distance == bestDistance && length == 16))
        {
            best = length;
            bestDistance = distance;
        }
    }

    return best;
}
