/*
 * Holds the chord-quality table and the lookup that hands out copies of its rows. The lines are
 * written as groups of synonyms and spread into a map with one entry per name, which is built once
 * during static initialization and is const from then on. The parser takes a chord's tones from
 * this map, and the role analysis sorts the same rows into guide, body and colour tones. That
 * analysis also reads the quality's name, so the spelling of a name matters as well as its
 * intervals.
 */
#include "ChordEngine.h"

#include <initializer_list>
#include <utility>

namespace
{
    using Intervals = std::vector<int>;

    // Synonyms share one line: every name on a line maps to that line's intervals.
    struct FormulaLine
    {
        // Refers to an array that lives as long as the line object it was written in. Copying a
        // FormulaLine does not copy the names, so lines must not outlive buildChordFormulas.
        std::initializer_list<const char*> names;
        Intervals intervals;
    };

    std::map<juce::String, Intervals> buildChordFormulas()
    {
        // Intervals are semitones above the root, and those of 12 or more are compound. The
        // difference counts in the role analysis: the 2 of "add2" stays a body tone, while the 14
        // of "add9" is a colour tone. A 6 is taken as a fifth if the name contains "b5" or "dim",
        // and otherwise as a sharp eleventh, so a new name has to fit those substring rules.
        const FormulaLine lines[] = {
            // Root alone and power chords
            { { "1" }, { 0 } },
            { { "5", "m5" }, { 0, 7 } },

            // Triads
            { { "Major", "maj", "M" }, { 0, 4, 7 } },
            { { "m", "min" }, { 0, 3, 7 } },
            { { "dim" }, { 0, 3, 6 } },
            { { "aug", "+" }, { 0, 4, 8 } },
            { { "sus4", "sus" }, { 0, 5, 7 } },
            { { "sus2" }, { 0, 2, 7 } },

            // Added tones
            { { "add2", "(add2)" }, { 0, 4, 7, 2 } },
            { { "add4", "(add4)" }, { 0, 4, 5, 7 } },
            { { "add9", "(add9)" }, { 0, 4, 7, 14 } },
            { { "m(add2)", "madd2" }, { 0, 3, 7, 2 } },
            { { "m(add4)", "madd4" }, { 0, 3, 5, 7 } },
            { { "m(add9)", "madd9" }, { 0, 3, 7, 14 } },
            { { "sus2add9" }, { 0, 2, 7, 14 } },

            // Sixths
            { { "6", "maj6" }, { 0, 4, 7, 9 } },
            { { "m6", "min6" }, { 0, 3, 7, 9 } },
            { { "6/9" }, { 0, 4, 7, 9, 14 } },
            { { "m6/9" }, { 0, 3, 7, 9, 14 } },

            // Sevenths
            { { "7" }, { 0, 4, 7, 10 } },
            { { "maj7", "M7" }, { 0, 4, 7, 11 } },
            { { "m7", "min7" }, { 0, 3, 7, 10 } },
            { { "m(maj7)", "mM7", "mMaj7", "mmaj7" }, { 0, 3, 7, 11 } },
            { { "dim7" }, { 0, 3, 6, 9 } },
            { { "m7b5" }, { 0, 3, 6, 10 } },
            { { "7b5" }, { 0, 4, 6, 10 } },
            { { "7#5", "7aug" }, { 0, 4, 8, 10 } },
            { { "maj7#5", "maj7(#5)", "M7#5" }, { 0, 4, 8, 11 } },

            // Sevenths with one added or altered tone
            { { "m7add11" }, { 0, 3, 7, 10, 17 } },
            { { "maj7add13" }, { 0, 4, 7, 11, 21 } },
            { { "7b13" }, { 0, 4, 7, 10, 20 } },
            { { "7b9" }, { 0, 4, 7, 10, 13 } },
            { { "7#9" }, { 0, 4, 7, 10, 15 } },
            { { "7b9b5" }, { 0, 4, 6, 10, 13 } },
            { { "7b9#5" }, { 0, 4, 8, 10, 13 } },
            { { "7#9b5" }, { 0, 4, 6, 10, 15 } },
            { { "7#9#5" }, { 0, 4, 8, 10, 15 } },
            { { "7alt" }, { 0, 4, 10, 13, 8 } },

            // Ninths
            { { "9" }, { 0, 4, 7, 10, 14 } },
            { { "maj9", "M9" }, { 0, 4, 7, 11, 14 } },
            { { "m9", "min9" }, { 0, 3, 7, 10, 14 } },
            { { "mMaj9", "m(maj9)", "mM9", "mmaj9" }, { 0, 3, 7, 11, 14 } },
            { { "9b5" }, { 0, 4, 6, 10, 14 } },
            { { "9#5" }, { 0, 4, 8, 10, 14 } },
            { { "maj9#5", "maj9(#5)", "M9#5", "M9(#5)" }, { 0, 4, 8, 11, 14 } },
            { { "m9b5" }, { 0, 3, 6, 10, 14 } },

            // Elevenths
            { { "11" }, { 0, 4, 7, 10, 14, 17 } },
            { { "maj11", "M11" }, { 0, 4, 7, 11, 14, 17 } },
            { { "m11", "min11" }, { 0, 3, 7, 10, 14, 17 } },
            { { "m(maj11)", "mM11", "mMaj11", "mmaj11" }, { 0, 3, 7, 11, 14, 17 } },
            { { "m11b5" }, { 0, 3, 6, 10, 14, 17 } },

            // Thirteenths
            { { "13" }, { 0, 4, 7, 10, 14, 21 } },
            { { "maj13", "M13" }, { 0, 4, 7, 11, 14, 21 } },
            { { "m13", "min13" }, { 0, 3, 7, 10, 14, 21 } },
            { { "m(maj13)", "mM13", "mMaj13", "mmaj13" }, { 0, 3, 7, 11, 14, 21 } },
            { { "m13add11", "min13add11" }, { 0, 3, 7, 10, 14, 17, 21 } },
            { { "13b9" }, { 0, 4, 7, 10, 13, 21 } },
            { { "13#9" }, { 0, 4, 7, 10, 15, 21 } },
            { { "maj13(#5)", "maj13#5", "M13(#5)", "M13#5" }, { 0, 4, 8, 11, 14, 21 } },

            // Sharp elevenths: the 6 follows the seventh or ninth
            { { "#11", "(#11)", "7#11", "7(#11)" }, { 0, 4, 7, 10, 6 } },
            { { "9#11" }, { 0, 4, 7, 10, 14, 6 } },
            { { "13(#11)", "13#11" }, { 0, 4, 7, 10, 14, 6, 21 } },
            { { "maj7(#11)", "maj7#11", "M7#11" }, { 0, 4, 7, 11, 6 } },
            { { "maj9(#11)", "maj9#11", "M9#11" }, { 0, 4, 7, 11, 14, 6 } },
            { { "maj13(#11)", "maj13#11", "M13#11" }, { 0, 4, 7, 11, 14, 6, 21 } },
            { { "m7(#11)", "m7#11" }, { 0, 3, 7, 10, 6 } },
            { { "m9(#11)", "m9#11" }, { 0, 3, 7, 10, 14, 6 } },
            { { "m13(#11)", "m13#11" }, { 0, 3, 7, 10, 14, 6, 21 } },

            // Suspended chords with sevenths
            { { "7sus4", "7sus" }, { 0, 5, 7, 10 } },
            { { "7sus2" }, { 0, 2, 7, 10 } },
            { { "7sus2sus4" }, { 0, 2, 5, 7, 10 } },
            { { "9sus4", "9sus" }, { 0, 5, 7, 10, 14 } },
            { { "13sus4", "13sus" }, { 0, 5, 7, 10, 14, 21 } },
            { { "maj7sus4", "M7sus" }, { 0, 5, 7, 11 } },
            { { "maj13sus4", "M13sus" }, { 0, 5, 7, 11, 14, 21 } },
        };

        std::map<juce::String, Intervals> formulas;

        // emplace keeps an existing entry, so if a name stood on two lines the earlier line would
        // win without notice.
        for (const auto& line : lines)
            for (const auto* name : line.names)
                formulas.emplace (name, line.intervals);

        return formulas;
    }
}

// Static objects in other source files have no guaranteed order relative to this one, so their
// constructors must not read the table.
const std::map<juce::String, std::vector<int>> ChordEngine::CHORD_FORMULAS = buildChordFormulas();

// Takes a bare quality name and neither trims it nor splits off a bass: "m7" is found, "m7/G" is
// not.
std::vector<int> ChordEngine::getQualityIntervals (const juce::String& quality)
{
    // The rows all hold at least one interval, so an empty result can only mean an unknown name.
    const auto found = CHORD_FORMULAS.find (quality.isEmpty() ? juce::String ("maj") : quality);
    return found != CHORD_FORMULAS.end() ? found->second : std::vector<int> {};
}
