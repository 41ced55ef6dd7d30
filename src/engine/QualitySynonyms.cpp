/*
 * Brings a chord quality to one agreed spelling by trimming blanks and comparing the whole text,
 * case included, first with three major-triad spellings and then with each row of a fixed table.
 */
#include "QualitySynonyms.h"
#include "io/Blanks.h"

#include <array>
#include <initializer_list>

namespace
{
    struct Synonym
    {
        std::initializer_list<const char*> written;
        const char* canonical;
    };

    // Every canonical form is a name of the chord-quality table.
    const std::array<Synonym, 34> synonyms { {
        { { "min" }, "m" },
        { { "m5" }, "5" },
        { { "+" }, "aug" },
        { { "sus" }, "sus4" },
        { { "(add2)" }, "add2" },
        { { "(add4)" }, "add4" },
        { { "(add9)" }, "add9" },
        { { "madd2" }, "m(add2)" },
        { { "madd4" }, "m(add4)" },
        { { "madd9" }, "m(add9)" },
        { { "maj6" }, "6" },
        { { "min6" }, "m6" },
        { { "M7" }, "maj7" },
        { { "M9" }, "maj9" },
        { { "M11" }, "maj11" },
        { { "M13" }, "maj13" },
        { { "min7" }, "m7" },
        { { "min9" }, "m9" },
        { { "min11" }, "m11" },
        { { "min13" }, "m13" },
        { { "mM7", "mMaj7", "mmaj7" }, "m(maj7)" },
        { { "mM9", "mMaj9", "mmaj9" }, "m(maj9)" },
        { { "mM11", "mMaj11", "mmaj11" }, "m(maj11)" },
        { { "mM13", "mMaj13", "mmaj13" }, "m(maj13)" },
        { { "7sus" }, "7sus4" },
        { { "9sus" }, "9sus4" },
        { { "13sus" }, "13sus4" },
        { { "7aug" }, "7#5" },
        { { "7(#11)" }, "7#11" },
        { { "13(#11)" }, "13#11" },
        { { "maj7#11", "M7#11" }, "maj7(#11)" },
        { { "maj9#11", "M9#11" }, "maj9(#11)" },
        { { "maj13#11", "M13#11" }, "maj13(#11)" },
        { { "maj7(#5)", "M7#5" }, "maj7#5" },
    } };
}

juce::String canonicalQualitySpelling (const juce::String& quality, const juce::String& majorTriadSpelling)
{
    const auto trimmed = varnik::blanks::trim (quality);

    // Tested apart from the table because the result comes from the caller. Case decides: "M" is
    // the major triad, while "m" matches nothing and is returned as it is.
    if (trimmed == "Major" || trimmed == "maj" || trimmed == "M")
        return majorTriadSpelling;

    // A match is not looked up again, so a canonical form must not appear as a written form in
    // another row. "M7" gives "maj7" in one step.
    for (const auto& synonym : synonyms)
        for (const auto* written : synonym.written)
            if (trimmed == written)
                return synonym.canonical;

    // Empty text also ends here and stays empty; it does not become majorTriadSpelling.
    return trimmed;
}
